#include "cli/commands.h"

#include <ctime>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <variant>
#include <vector>

#include "cli/notation.h"
#include "cli/piece_report.h"
#include "engine/solve.h"
#include "engine/violation_words.h"
#include "engine/violations.h"
#include "model/spelling.h"
#include "playback/file_synth.h"
#include "playback/play_composition.h"
#include "storage/composition_file.h"
#include "storage/samples.h"

namespace discant::cli {

namespace {

// A cantus, key mode and rule set read from the options, or the reason they could not be.
struct Piece {
    Composition composition;  // the cantus typed in, ready for a solve
    RuleSwitchSet rules{};
    Rulebook rulebook = Rulebook::Classic;
    std::string error;
};

// The key mode and the rule set of the options; false, with the error set, when one is unreadable.
bool TakeModeAndRules(const PieceOptions& options, Piece& piece) {
    const std::optional<int> mode = ParseKeyMode(options.mode);
    if (!mode) {
        piece.error = "no key mode '" + options.mode + "' (major, minor, modal or penta)";
        return false;
    }
    piece.composition.keyModeNumber = static_cast<std::int16_t>(*mode);
    const std::optional<Rulebook> rulebook = ParseRulebook(options.rulebook);
    if (!rulebook) {
        piece.error = "no rulebook '" + options.rulebook + "' (classic or textbook)";
        return false;
    }
    piece.rulebook = *rulebook;
    const RuleSelection selection = ParseRuleSelection(options.rules, *rulebook);
    if (!selection.error.empty()) {
        piece.error = selection.error;
        return false;
    }
    piece.rules = selection.rules;
    return true;
}

Piece PieceFrom(const PieceOptions& options) {
    Piece piece;
    Composition& c = piece.composition;
    if (options.sample.empty() == options.cantus.empty()) {
        piece.error = "give either --sample or --cantus";
        return piece;
    }
    if (!options.sample.empty()) {
        const SampleCantus* sample = FindSample(options.sample);
        if (sample == nullptr) {
            piece.error = "no sample '" + options.sample + "' (see discant-cli samples)";
            return piece;
        }
        SetSampleCantus(c, sample->records);
    } else {
        const PitchList list = ParsePitchList(options.cantus);
        if (!list.error.empty()) {
            piece.error = list.error;
            return piece;
        }
        if (list.pitches.empty() || list.pitches.size() > 15) {
            piece.error = "a cantus has 1 to 15 notes, not " + std::to_string(list.pitches.size());
            return piece;
        }
        for (int pitch : list.pitches) {
            if (pitch < 1) {
                piece.error = "a cantus note has a pitch of 1 to 127";
                return piece;
            }
            FillNote(c, pitch, c.playHead++, kCantus);
        }
    }
    TakeModeAndRules(options, piece);
    return piece;
}

// The first 770 bytes of a file, decoded; only those mean anything, whatever the file's size.
std::variant<CompositionFileContents, std::string> ReadComposition(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot read '" + path + "'";
    std::vector<std::uint8_t> bytes(kCompositionFileSize);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    auto decoded = DecodeCompositionFile(bytes);
    if (const auto* refused = std::get_if<FileRefusal>(&decoded)) {
        return "'" + path + "' is not a composition: " + refused->reason;
    }
    return std::get<CompositionFileContents>(decoded);
}

// The piece after a solve: solved only when every position has its soprano.
PieceReport SolveReport(const Composition& c, bool shown, Rulebook rulebook) {
    bool complete = shown;
    for (int p = 1; p <= c.lengthOfPiece && complete; ++p)
        complete = c.note[static_cast<std::size_t>(p)][kSoprano].pitch != 0;
    PieceReport report = ReportOf(c, shown, rulebook);
    report.solved = complete;
    report.partial = shown && !complete;
    return report;
}

int BadInput(std::ostream& err, const std::string& message) {
    err << "discant-cli: " << message << '\n';
    return kExitBadInput;
}

}  // namespace

int RunSamples(std::ostream& out) {
    for (const SampleCantus& sample : SampleLibrary()) {
        out << sample.command << "  " << std::left << std::setw(11) << sample.mode << std::right
            << std::setw(2) << sample.Length() << " ";
        for (int p = 1; p <= sample.Length(); ++p)
            out << ' ' << PitchName(sample.records[static_cast<std::size_t>(p)].pitch);
        out << '\n';
    }
    return kExitOk;
}

int RunSolve(const SolveOptions& options, std::ostream& out, std::ostream& err) {
    Piece piece = PieceFrom(options);
    if (!piece.error.empty()) return BadInput(err, piece.error);
    if (options.count < 1) return BadInput(err, "--count must be 1 or more");
    RandomSource random(options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr)));
    Composition& c = piece.composition;
    int status = kExitOk;
    for (int run = 0; run < options.count; ++run) {
        const bool shown = SolveCantus(c, piece.rulebook, piece.rules, options.partial, random);
        const PieceReport report = SolveReport(c, shown, piece.rulebook);
        if (options.json) {
            out << ToJson(report).dump() << '\n';
        } else {
            if (run > 0) out << '\n';
            PrintTable(out, report);
        }
        if (!shown) {
            (options.json ? err : out) << "No Solution Found\n";
            status = kExitNo;
        }
    }
    return status;
}

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    Piece piece = PieceFrom(options);
    if (!piece.error.empty()) return BadInput(err, piece.error);
    const PitchList soprano = ParsePitchList(options.soprano);
    if (!soprano.error.empty()) return BadInput(err, soprano.error);
    Composition& c = piece.composition;
    const int length = c.playHead - 1;
    if (static_cast<int>(soprano.pitches.size()) != length) {
        return BadInput(err, "the soprano has " + std::to_string(soprano.pitches.size()) +
                                 " notes and the cantus " + std::to_string(length));
    }
    c.lengthOfPiece = static_cast<std::int16_t>(length);
    c.keyNumber = static_cast<std::int16_t>(PitchClass(c.note[1][kCantus].pitch));
    const std::vector<std::int16_t> notes(soprano.pitches.begin(), soprano.pitches.end());
    const SearchProblem problem = ProblemOf(c, piece.rules, piece.rulebook);
    const std::vector<Violation> violations = CheckSoprano(problem, notes);

    if (options.json) {
        using Json = nlohmann::ordered_json;
        Json list = Json::array();
        for (const Violation& v : violations) {
            list.push_back({{"position", v.position},
                            {"rule", v.rule ? Json(*v.rule) : Json(nullptr)},
                            {"id", v.id},
                            {"meaning", v.meaning},
                            {"explanation", v.explanation}});
        }
        out << Json{{"valid", violations.empty()}, {"violations", list}}.dump() << '\n';
    } else if (violations.empty()) {
        out << "valid: the soprano breaks no rule in force\n";
    } else {
        for (const Violation& v : violations) out << ViolationSentence(problem, notes, v) << '\n';
    }
    return violations.empty() ? kExitOk : kExitNo;
}

int RunShow(const std::string& path, bool json, std::ostream& out, std::ostream& err) {
    const auto read = ReadComposition(path);
    if (const auto* error = std::get_if<std::string>(&read)) return BadInput(err, *error);
    const auto& contents = std::get<CompositionFileContents>(read);
    Composition c;
    c.note = contents.note;
    c.lengthOfPiece = static_cast<std::int16_t>(contents.count - 1);
    PieceReport report = ReportOf(c, true);
    report.count = contents.count;
    report.mode.reset();
    report.key.reset();
    if (!report.cantus.empty() && report.cantus[0] != 0) report.key = PitchClass(report.cantus[0]);
    int sounding = 0;
    for (const auto& s : report.soprano) sounding += s.has_value();
    report.solved = sounding > 0 && sounding == static_cast<int>(report.soprano.size());
    report.partial = sounding > 0 && !report.solved;
    if (json) {
        out << ToJson(report).dump() << '\n';
    } else {
        PrintTable(out, report);
    }
    return kExitOk;
}

int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err) {
    Piece piece;
    Composition& c = piece.composition;
    if (!options.file.empty()) {
        if (!options.sample.empty() || !options.cantus.empty())
            return BadInput(err, "give one of --sample, --cantus or FILE");
        const auto read = ReadComposition(options.file);
        if (const auto* error = std::get_if<std::string>(&read)) return BadInput(err, *error);
        const auto& contents = std::get<CompositionFileContents>(read);
        c.note = contents.note;
        c.playHead = contents.count;
        c.lengthOfPiece = static_cast<std::int16_t>(contents.count - 1);
        c.solutionFound = 1;
        TakeModeAndRules(options, piece);
    } else {
        piece = PieceFrom(options);
        // A typed cantus plays as if loaded.
        if (!options.cantus.empty()) c.lengthOfPiece = static_cast<std::int16_t>(c.playHead - 1);
    }
    if (!piece.error.empty()) return BadInput(err, piece.error);
    if (options.wav.empty()) return BadInput(err, "give --wav OUT.wav");

    bool shown = c.solutionFound != 0;
    if (options.solve) {
        RandomSource random(options.seed ? *options.seed
                                         : static_cast<unsigned>(std::time(nullptr)));
        shown = SolveCantus(c, piece.rulebook, piece.rules, false, random);
    }

    const std::unique_ptr<FileSynth> wav = OpenWavFile(options.wav);
    if (!wav) return BadInput(err, "cannot render into '" + options.wav + "'");
    playComposition({c, options.settings, options.switches, false}, LendTo(*wav));
    if (!wav->Finish()) return BadInput(err, "cannot write all of '" + options.wav + "'");

    const PieceReport report = SolveReport(c, shown, piece.rulebook);
    if (options.json) {
        out << ToJson(report).dump() << '\n';
    } else {
        PrintTable(out, report);
    }
    if (options.solve && !shown) {
        (options.json ? err : out) << "No Solution Found\n";
        return kExitNo;
    }
    return kExitOk;
}

PieceInput ReadPieceOptions(const PieceOptions& options, bool notesFromFile) {
    Piece piece;
    if (!notesFromFile) {
        piece = PieceFrom(options);
    } else if (!options.sample.empty() || !options.cantus.empty()) {
        piece.error = "give one of --sample, --cantus or FILE";
    } else {
        TakeModeAndRules(options, piece);
    }
    return {piece.composition, piece.rules, piece.error};
}

}  // namespace discant::cli
