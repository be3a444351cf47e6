#include "cli/commands.h"

#include <ctime>
#include <iomanip>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/exchange_commands.h"
#include "cli/helper_process.h"
#include "cli/notation.h"
#include "cli/piece_report.h"
#include "engine/solve.h"
#include "engine/violation_words.h"
#include "engine/violations.h"
#include "exchange/exchange_piece.h"
#include "model/record_grid.h"
#include "model/spelling.h"
#include "playback/sounding_line.h"
#include "storage/composition_file.h"
#include "storage/file_checks.h"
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

// Why the transposition moves a sounding note of the counterpoint outside MIDI's 0 to 127;
// empty when not.
std::string TranspositionError(const discant::Piece& piece, const PlaybackSwitches& switches,
                               std::int32_t octaves) {
    if (switches.sopranoOn == 0) return {};
    for (const Note& note : piece.Counterpoint()) {
        if (note.onset >= piece.lengthOfPiece * kTicksPerBar) break;
        if (!SoundingPitch(note.pitch, octaves)) {
            return "--transpose " + std::to_string(octaves) + " moves the " +
                   (piece.CounterpointBelow() ? "counterpoint's " : "soprano's ") +
                   PitchName(note.pitch) + " outside the MIDI range (0 to 127)";
        }
    }
    return {};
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

// The playback settings a render takes, each within what gives sound: a tempo above 3600 notes
// a minute would make notes shorter than a tick.
struct SettingRange {
    std::string_view option;
    std::int32_t PlaybackSettings::*field;
    std::int32_t lowest, highest;
};
constexpr SettingRange kSettingRanges[] = {
    {"--tempo", &PlaybackSettings::tempo, 1, 3600},
    {"--velocity", &PlaybackSettings::velocity, 0, 127},
    {"--instrument", &PlaybackSettings::instrument, 1, 128},
};

std::string SettingsError(const PlaybackSettings& settings) {
    for (const SettingRange& range : kSettingRanges) {
        const std::int32_t value = settings.*range.field;
        if (value < range.lowest || value > range.highest) {
            return std::string(range.option) + " " + std::to_string(value) + " is outside " +
                   std::to_string(range.lowest) + " to " + std::to_string(range.highest);
        }
    }
    return {};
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
    if (options.count < 1) return BadInput(err, "--count says how many times to solve: 1 or more");
    if (options.count > kMostSolves)
        return BadInput(err, "--count " + std::to_string(options.count) + " is more than " +
                                 std::to_string(kMostSolves) + " solves");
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
        if (!shown) (options.json ? err : out) << "No Solution Found\n";
        // A partial soprano is shown, but the cantus is not solved.
        if (!report.solved) status = kExitNo;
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

int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err) {
    Piece piece;
    Composition& c = piece.composition;
    std::optional<discant::Piece> scored;  // a file's piece the records cannot hold
    if (!options.file.empty()) {
        if (!options.sample.empty() || !options.cantus.empty())
            return BadInput(err, "give one of --sample, --cantus or FILE");
        if (options.wav != "-" && SameFile(options.file, options.wav))
            return BadInput(err, "the WAV file '" + options.wav + "' is the composition read");
        auto opened = OpenPieceFile(options.file, "");
        if (const auto* error = std::get_if<std::string>(&opened)) return BadInput(err, *error);
        const discant::Piece& read = std::get<PieceFileContents>(opened).imported.piece;
        if (RecordsCannotHold(read)) {
            scored = read;
        } else {
            c = CompositionOf(read);
        }
        TakeModeAndRules(options, piece);
    } else {
        piece = PieceFrom(options);
        // A typed cantus plays as if loaded.
        if (!options.cantus.empty()) c.lengthOfPiece = static_cast<std::int16_t>(c.playHead - 1);
    }
    if (!piece.error.empty()) return BadInput(err, piece.error);
    if (options.wav.empty()) return BadInput(err, "give --wav OUT.wav");
    if (const std::string error = SettingsError(options.settings); !error.empty())
        return BadInput(err, error);
    if (const auto refused = WavOutputRefusal(options.wav)) return BadInput(err, *refused);

    if (scored && options.solve) {
        return BadInput(err, "--solve searches a soprano above a cantus of first species; '" +
                                 options.file + "' holds " + *RecordsCannotHold(*scored));
    }
    bool shown = c.solutionFound != 0;
    if (options.solve) {
        RandomSource random(options.seed ? *options.seed
                                         : static_cast<unsigned>(std::time(nullptr)));
        shown = SolveCantus(c, piece.rulebook, piece.rules, false, random);
    }

    if (const std::string error = TranspositionError(scored ? *scored : PieceOfComposition(c),
                                                     options.switches, options.settings.transpose);
        !error.empty()) {
        return BadInput(err, error);
    }

    // The sound stack is loaded by a helper, only here.
    HelperRequest sound;
    sound.composition = c;
    sound.piece = scored;
    sound.settings = options.settings;
    sound.switches = options.switches;
    sound.output = options.wav;
    if (const int status = RunHelper(kRenderHelper, sound, err); status != kExitOk) return status;

    // A WAV on standard output takes it whole; the piece goes to the error stream beside it.
    std::ostream& text = options.wav == "-" ? err : out;
    if (scored) {
        if (options.json) {
            text << PieceJson(*scored).dump() << '\n';
        } else {
            PrintPiece(text, *scored);
        }
        return kExitOk;
    }
    const PieceReport report = SolveReport(c, shown, piece.rulebook);
    if (options.json) {
        text << ToJson(report).dump() << '\n';
    } else {
        PrintTable(text, report);
    }
    if (options.solve && !shown) {
        (options.json ? err : text) << "No Solution Found\n";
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
