/*
 * Describes a piece as JSON or as text. ReportOf gathers a note-against-note piece into a
 * PieceReport, one entry a bar in each list, which ToJson and PrintTable then write out. PieceJson
 * and PrintPiece serve a piece read from a file: they go through FileReport, which calls ReportOf
 * for first species and collects just the cantus for the others, and they list the voices note by
 * note where one pitch a bar is not enough. Pitch 0 stands for a bar without a note.
 */
#include "cli/piece_report.h"

#include <iomanip>
#include <ostream>
#include <sstream>

#include "cli/notation.h"
#include "engine/candidates.h"
#include "engine/intervals.h"
#include "engine/mode_spelling.h"
#include "exchange/musicxml_writer.h"
#include "exchange/written_pitch.h"
#include "model/record_grid.h"
#include "model/spelling.h"

namespace discant::cli {

// Fills the lists in step, so index i in any of them is bar i + 1. It leaves `solved`, `partial`
// and `count` to the caller.
PieceReport ReportOf(const Piece& c, bool showSoprano, Rulebook rulebook) {
    PieceReport report;
    // The grid and label rows are indexed by position from 1, so the length is capped at the last
    // one they hold.
    const int length = std::min<int>(c.lengthOfPiece, kPositions - 1);
    const IntervalRow harmonic = HarmonicLabels(c, rulebook);
    const IntervalRow melodic = MelodicLabels(c, rulebook);
    const Grid note = GridOf(c);
    for (int p = 1; p <= length; ++p) {
        const VoicePair& pair = note[static_cast<std::size_t>(p)];
        report.cantus.push_back(pair[kCantus].pitch);
        report.cantusNames.push_back(
            pair[kCantus].pitch != 0 ? PitchText(WrittenPitchOf(pair[kCantus])) : std::string());
        // A hidden soprano is reported just like a missing one: no pitch and an empty name.
        const bool sounding = showSoprano && pair[kSoprano].pitch != 0;
        report.soprano.push_back(sounding ? std::optional<int>(pair[kSoprano].pitch)
                                          : std::nullopt);
        report.sopranoNames.push_back(sounding ? PitchText(WrittenPitchOf(pair[kSoprano]))
                                               : std::string());
        // A label is padded to three places for the window's rows; a report has no columns.
        auto label =
            [showSoprano](const std::optional<std::string_view>& l) -> std::optional<std::string> {
            // The labels describe the counterpoint, so they go when it is hidden; otherwise a
            // report would give away intervals of notes it leaves out.
            if (!showSoprano || !l) return std::nullopt;
            // "5  " becomes "5". A label of blanks alone finds no character and becomes an empty
            // string, which is still a label and not a missing one.
            const std::size_t end = l->find_last_not_of(' ');
            return std::string(l->substr(0, end == std::string_view::npos ? 0 : end + 1));
        };
        report.harmonic.push_back(label(harmonic[static_cast<std::size_t>(p)]));
        report.melodic.push_back(label(melodic[static_cast<std::size_t>(p)]));
    }
    report.key = c.keyNumber;
    // The spelled name keeps a flat key apart from its sharp twin, which the number in `key`
    // cannot. It stays empty when bar 1 has no cantus note.
    if (const Note* first = NoteAtBar(c.Cantus(), 1)) report.keyName = LetterName(first->spelling);
    report.mode = c.mode;
    return report;
}

nlohmann::ordered_json ToJson(const PieceReport& report) {
    using Json = nlohmann::ordered_json;
    // A missing value becomes null in its place, so the lists keep one entry a bar.
    auto orNull = [](const auto& value) { return value ? Json(*value) : Json(nullptr); };
    // Made as arrays from the start: a plain Json is null until something is pushed, and an empty
    // list must still be written as [].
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
    // Unlike key and mode, a missing count leaves the key out altogether.
    if (report.count) json["count"] = *report.count;
    return json;
}

void PrintTable(std::ostream& out, const PieceReport& report) {
    static constexpr const char* kLetters[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                 "F#", "G",  "G#", "A",  "A#", "B"};
    // The spelled name is preferred, then the key number named with sharps, then a dash.
    out << "key "
        << (!report.keyName.empty() ? report.keyName
            : report.key            ? kLetters[PitchClass(*report.key)]
                                    : "-");
    if (report.mode) out << ' ' << KeyModeDisplayName(*report.mode);
    if (report.count) out << ", count " << *report.count;
    if (report.partial) out << ", partial soprano";
    out << '\n';
    // Each row has a title 10 wide and cells 5 wide, so the columns line up between rows. setw
    // holds for one output only and is set again for each cell; it pads but does not cut. The
    // blanks after the last cell are taken off.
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
        // The names may be shorter than the pitches or absent; a bar without one falls back to
        // PitchName, which writes black keys as sharps.
        soprano.push_back(!pitch                           ? std::string("-")
                          : i < report.sopranoNames.size() ? report.sopranoNames[i]
                                                           : PitchName(*pitch));
    }
    row("soprano", soprano, [](const std::string& name) { return name; });
    row("harmonic", report.harmonic, [](const auto& l) { return l ? *l : std::string("-"); });
    std::vector<std::string> cantus;
    for (std::size_t i = 0; i < report.cantus.size(); ++i) {
        const int pitch = report.cantus[i];
        cantus.push_back(!pitch                          ? std::string("-")
                         : i < report.cantusNames.size() ? report.cantusNames[i]
                                                         : PitchName(pitch));
    }
    row("cantus", cantus, [](const std::string& name) { return name; });
}

namespace {

// The report of a file's piece: every bar, the counterpoint as the file has it.
PieceReport FileReport(const Piece& piece, bool modeKnown) {
    // ReportOf handles one counterpoint note a bar, so for other species the cantus pitches alone
    // are collected and the soprano and label lists stay empty.
    const bool firstSpecies = piece.species == 1;
    PieceReport report;
    if (firstSpecies) {
        report = ReportOf(piece, true);
    } else {
        for (int bar = 1; bar <= piece.lengthOfPiece; ++bar) {
            const Note* note = NoteAtBar(piece.Cantus(), bar);
            report.cantus.push_back(note != nullptr ? note->pitch : 0);
        }
    }
    report.count = piece.playHead;
    // Drops the mode ReportOf has set, which is reported only when the caller says the file gave
    // one.
    report.mode.reset();
    if (modeKnown) report.mode = piece.mode;
    report.key.reset();
    // The key is taken afresh from the first cantus note, whatever the piece itself says: a D,
    // pitch 62, gives 2. With no note in bar 1 it stays unset.
    if (!report.cantus.empty() && report.cantus[0] != 0) report.key = PitchClass(report.cantus[0]);
    // Solved when the counterpoint sounds in every bar.
    int sounding = 0;
    for (int bar = 1; bar <= piece.lengthOfPiece; ++bar) {
        const int start = (bar - 1) * kTicksPerBar;
        // A bar adds 1 when at least one note begins in it, however many do; the end of the range
        // belongs to the next bar.
        sounding += std::any_of(
            piece.Counterpoint().begin(), piece.Counterpoint().end(),
            [start](const Note& n) { return n.onset >= start && n.onset < start + kTicksPerBar; });
    }
    // The test for more than zero keeps a piece of no bars from passing as solved, since 0 would
    // equal its length.
    report.solved = sounding > 0 && sounding == piece.lengthOfPiece;
    report.partial = sounding > 0 && !report.solved;
    return report;
}

// Ticks as quarter notes: a whole number where it is one.
nlohmann::ordered_json Quarters(int ticks) {
    // The two returns give different JSON numbers: with two ticks to a quarter, 4 ticks are the
    // integer 2 and 3 ticks are 1.5.
    if (ticks % kTicksPerQuarter == 0) return ticks / kTicksPerQuarter;
    return static_cast<double>(ticks) / kTicksPerQuarter;
}

std::string NameOf(const Note& note) {
    return PitchText(WrittenPitchOf(note));
}

// The voices as a score lists them, the upper first.
std::array<int, 2> VoicesInScoreOrder(const Piece& piece) {
    return piece.CounterpointBelow() ? std::array{kCantusVoice, kCounterpointVoice}
                                     : std::array{kCounterpointVoice, kCantusVoice};
}

const char* RoleOf(int voice) {
    return voice == kCantusVoice ? "cantus" : "counterpoint";
}

// A note's written value: w, h, q or e, with a dot when dotted.
std::string ValueLetters(int ticks) {
    // Counts in eighths: 1 is an eighth, 2 a quarter, 8 a whole note. A length outside the listed
    // ones also reads as "w".
    switch (ticks) {
        case 1:
            return "e";
        case 2:
            return "q";
        case 3:
            return "q.";
        case 4:
            return "h";
        case 6:
            return "h.";
        default:
            return "w";
    }
}

// A silence of `ticks` as rests of written values, the longest first.
std::string Rests(int ticks) {
    // Takes the largest value that still fits, again and again: 7 ticks are 6 + 1 and give "rh. re
    // ". Each rest ends in a blank, and zero ticks or fewer give nothing.
    std::string rests;
    for (int value : {8, 6, 4, 3, 2, 1}) {
        for (; ticks >= value; ticks -= value) rests += "r" + ValueLetters(value) + " ";
    }
    return rests;
}

}  // namespace

nlohmann::ordered_json PieceJson(const Piece& piece, bool modeKnown) {
    using Json = nlohmann::ordered_json;
    const PieceReport report = FileReport(piece, modeKnown);
    Json json = ToJson(report);
    // FileReport leaves these lists empty for other species, and an empty list would read as a
    // piece without a counterpoint; the "voices" below hold the notes instead.
    if (piece.species != 1) {
        for (const char* key : {"soprano", "harmonic", "melodic"}) json.erase(key);
    }
    json["species"] = piece.species;
    json["cantusVoice"] = std::string(CantusVoiceWord(piece.cantusPlace));
    Json voices = Json::array();
    for (int voice : VoicesInScoreOrder(piece)) {
        const VoiceNotes& notes = piece.voices[static_cast<std::size_t>(voice)];
        // A missing counterpoint is left out, while the cantus is listed even when it has no
        // notes.
        if (voice == kCounterpointVoice && notes.empty()) continue;
        Json list = Json::array();
        for (const Note& note : notes) {
            // Stopping at the first note past the end relies on the voice being in order of onset.
            if (note.onset >= piece.lengthOfPiece * kTicksPerBar) break;
            list.push_back({{"onset", Quarters(note.onset)},
                            {"length", Quarters(note.length)},
                            {"pitch", note.pitch},
                            {"name", NameOf(note)},
                            {"tie", note.tie}});
        }
        voices.push_back({{"role", RoleOf(voice)}, {"notes", list}});
    }
    json["voices"] = voices;
    return json;
}

void PrintPiece(std::ostream& out, const Piece& piece, bool modeKnown) {
    const PieceReport report = FileReport(piece, modeKnown);
    // The table has one column a bar and the soprano above the cantus, so it fits this one case; a
    // first-species counterpoint below takes the bar-by-bar form.
    if (piece.species == 1 && !piece.CounterpointBelow()) {
        PrintTable(out, report);
        return;
    }
    out << "species " << static_cast<int>(piece.species) << ", cantus "
        << CantusVoiceWord(piece.cantusPlace);
    if (report.mode) out << ", " << KeyModeDisplayName(*report.mode);
    out << '\n';
    // Each voice bar by bar: a note's name and value (w h q e, a dot when dotted), "~" where it
    // is tied to the next, "r" and its value for a rest.
    for (int voice : VoicesInScoreOrder(piece)) {
        const VoiceNotes& notes = piece.voices[static_cast<std::size_t>(voice)];
        if (voice == kCounterpointVoice && notes.empty()) continue;
        std::string line = std::string(RoleOf(voice));
        // "counterpoint" has 12 letters, so 13 leaves a blank after it and both voices start in
        // the same column.
        line.resize(13, ' ');
        // The tick up to which the line is written; a note that begins later has a silence before
        // it.
        int at = 0;
        for (int bar = 0; bar < piece.lengthOfPiece; ++bar) {
            const int end = (bar + 1) * kTicksPerBar;
            if (bar > 0) line += "| ";
            for (const Note& note : notes) {
                if (note.onset < bar * kTicksPerBar || note.onset >= end) continue;
                // With 8 ticks to a bar, a first note at tick 4 of bar 0 is 4 ticks late and gets
                // "rh " in front.
                if (note.onset > at) line += Rests(note.onset - at);
                line += NameOf(note) + ValueLetters(note.length) + (note.tie ? "~ " : " ");
                at = note.End();
            }
            // Fills the rest of the bar; a bar with no notes at all becomes rests from barline to
            // barline.
            if (at < end) line += Rests(end - at);
            // Each bar starts counting from its own barline, even when the last note reached
            // beyond it.
            at = end;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

}  // namespace discant::cli
