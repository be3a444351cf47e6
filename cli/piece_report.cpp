#include "cli/piece_report.h"

#include <iomanip>
#include <ostream>
#include <sstream>

#include "cli/notation.h"
#include "engine/candidates.h"
#include "engine/intervals.h"
#include "engine/mode_spelling.h"
#include "model/record_grid.h"
#include "model/spelling.h"

namespace discant::cli {

PieceReport ReportOf(const Piece& c, bool showSoprano, Rulebook rulebook) {
    PieceReport report;
    const int length = std::min<int>(c.lengthOfPiece, kPositions - 1);
    const IntervalRow harmonic = HarmonicLabels(c, rulebook);
    const IntervalRow melodic = MelodicLabels(c, rulebook);
    std::optional<ModeSpelling> spelling;
    if (rulebook == Rulebook::Textbook)
        spelling = SpellingOf(ProblemOf(c, DefaultSwitches(rulebook), rulebook));
    const Grid note = GridOf(c);
    for (int p = 1; p <= length; ++p) {
        const VoicePair& pair = note[static_cast<std::size_t>(p)];
        report.cantus.push_back(pair[kCantus].pitch);
        const bool sounding = showSoprano && pair[kSoprano].pitch != 0;
        report.soprano.push_back(sounding ? std::optional<int>(pair[kSoprano].pitch)
                                          : std::nullopt);
        if (spelling) {
            report.sopranoNames.push_back(sounding ? SpelledName(*spelling, pair[kSoprano].pitch)
                                                   : std::string());
        }
        // A label is padded to three places for the window's rows; a report has no columns.
        auto label =
            [showSoprano](const std::optional<std::string_view>& l) -> std::optional<std::string> {
            if (!showSoprano || !l) return std::nullopt;
            const std::size_t end = l->find_last_not_of(' ');
            return std::string(l->substr(0, end == std::string_view::npos ? 0 : end + 1));
        };
        report.harmonic.push_back(label(harmonic[static_cast<std::size_t>(p)]));
        report.melodic.push_back(label(melodic[static_cast<std::size_t>(p)]));
    }
    report.key = c.keyNumber;
    report.mode = c.mode;
    return report;
}

nlohmann::ordered_json ToJson(const PieceReport& report) {
    using Json = nlohmann::ordered_json;
    auto orNull = [](const auto& value) { return value ? Json(*value) : Json(nullptr); };
    Json soprano = Json::array(), harmonic = Json::array(), melodic = Json::array();
    for (const auto& s : report.soprano) soprano.push_back(orNull(s));
    for (const auto& h : report.harmonic) harmonic.push_back(orNull(h));
    for (const auto& m : report.melodic) melodic.push_back(orNull(m));
    Json json = {
        {"solved", report.solved},
        {"partial", report.partial},
        {"cantus", report.cantus},
        {"soprano", soprano},
        {"key", orNull(report.key)},
        {"mode", report.mode ? Json(std::string(KeyModeDisplayName(*report.mode))) : Json(nullptr)},
        {"harmonic", harmonic},
        {"melodic", melodic},
    };
    if (report.count) json["count"] = *report.count;
    return json;
}

void PrintTable(std::ostream& out, const PieceReport& report) {
    static constexpr const char* kLetters[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                 "F#", "G",  "G#", "A",  "A#", "B"};
    out << "key " << (report.key ? kLetters[PitchClass(*report.key)] : "-");
    if (report.mode) out << ' ' << KeyModeDisplayName(*report.mode);
    if (report.count) out << ", count " << *report.count;
    if (report.partial) out << ", partial soprano";
    out << '\n';
    auto row = [&out](const char* title, const auto& cells, auto text) {
        std::ostringstream line;
        line << std::left << std::setw(10) << title;
        for (const auto& cell : cells) line << std::setw(5) << text(cell);
        std::string s = line.str();
        s.erase(s.find_last_not_of(' ') + 1);
        out << s << '\n';
    };
    std::vector<int> positions;
    for (std::size_t i = 1; i <= report.cantus.size(); ++i)
        positions.push_back(static_cast<int>(i));
    row("position", positions, [](int p) { return std::to_string(p); });
    row("melodic", report.melodic, [](const auto& l) { return l ? *l : std::string("-"); });
    std::vector<std::string> soprano;
    for (std::size_t i = 0; i < report.soprano.size(); ++i) {
        const auto& pitch = report.soprano[i];
        soprano.push_back(!pitch                           ? std::string("-")
                          : i < report.sopranoNames.size() ? report.sopranoNames[i]
                                                           : PitchName(*pitch));
    }
    row("soprano", soprano, [](const std::string& name) { return name; });
    row("harmonic", report.harmonic, [](const auto& l) { return l ? *l : std::string("-"); });
    row("cantus", report.cantus, [](int p) { return p ? PitchName(p) : std::string("-"); });
}

}  // namespace discant::cli
