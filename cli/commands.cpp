/*
 * Carries out the command-line requests to list samples, solve, check and render a first-species
 * piece, and hands other species on to the species commands. Options first become a Request, whose
 * error text, when not empty, makes the command stop with the bad-input exit code before any work
 * is done. A good Request is turned into a SearchProblem for the engine, and the answer is printed
 * as text or JSON. The exit code tells an unreadable request from a musical "no", and in JSON mode
 * remarks go to the error stream so that the output stays parseable.
 */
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
#include "cli/playback_options.h"
#include "cli/species_commands.h"
#include "engine/cantus_rules.h"
#include "engine/mode_spelling.h"
#include "engine/rulebook_modes.h"
#include "engine/solve.h"
#include "engine/species/species_offer.h"
#include "engine/species/species_rules.h"
#include "engine/tutor_json.h"
#include "engine/violation_words.h"
#include "engine/violations.h"
#include "exchange/exchange_piece.h"
#include "exchange/written_pitch.h"
#include "model/piece_edit.h"
#include "model/record_grid.h"
#include "model/sounding_line.h"
#include "model/spelling.h"
#include "playback/wav_output.h"
#include "storage/composition_file.h"
#include "storage/file_checks.h"
#include "storage/samples.h"

namespace discant::cli {

namespace {

// A cantus, key mode and rule set read from the options, or the reason they could not be.
struct Request {
    Piece piece;  // the cantus typed in, ready for a solve
    RuleSwitchSet rules{};
    Rulebook rulebook = Rulebook::Classic;
    // Empty means that the request is good. Some callers ignore the result of TakeModeAndRules and
    // look only here, so each failure has to set it.
    std::string error;
    LineDraw draw = LineDraw::Uniform;
};

// The key mode and the rule set of the options; false, with the error set, when one is unreadable.
bool TakeModeAndRules(const PieceOptions& options, Request& piece) {
    // Checks run from the general to the dependent: whether a mode is offered, which rules may be
    // switched and which draw is allowed all hang on the rulebook, so it is settled before them.
    // Fields are filled on the way, so after a failure the request may be half set.
    const std::optional<std::int16_t> mode = ParseKeyMode(options.mode);
    if (!mode) {
        piece.error = "no key mode '" + options.mode +
                      "' (major, minor, modal, penta, or a church mode by name: dorian, "
                      "phrygian, lydian, mixolydian, aeolian, ionian)";
        return false;
    }
    piece.piece.mode = *mode;
    const std::optional<Rulebook> rulebook = ParseRulebook(options.rulebook);
    if (!rulebook) {
        piece.error = "no rulebook '" + options.rulebook + "' (classic or textbook)";
        return false;
    }
    if (!ModeOffered(*rulebook, *mode)) {
        piece.error = ModeRefusal(*rulebook);
        return false;
    }
    if (*rulebook == Rulebook::Classic && options.below) {
        piece.error =
            "the Classic rulebook writes its soprano above the cantus: --below takes --rulebook "
            "textbook";
        return false;
    }
    // The message takes the last entry as the highest species, so the offered list must not be
    // empty and must be in rising order.
    if (FindOfferedSpecies(options.species) == nullptr) {
        piece.error = "--species is 1 to " + std::to_string(OfferedSpecies().back().species);
        return false;
    }
    if (*rulebook == Rulebook::Classic && options.species != 1) {
        piece.error =
            "the Classic rulebook has first species only, its rules being written for a whole "
            "note against a whole note: --species " +
            std::to_string(options.species) + " takes --rulebook textbook";
        return false;
    }
    // Without --below the place is left alone instead of being set to Lower, so a piece read from
    // a file keeps its own.
    if (options.below) piece.piece.cantusPlace = CantusPlace::Upper;
    piece.rulebook = *rulebook;
    const RuleSelection selection = ParseRuleSelection(options.rules, *rulebook);
    if (!selection.error.empty()) {
        piece.error = selection.error;
        return false;
    }
    piece.rules = selection.rules;
    const DrawSelection draw = ParseDrawSelection(options.draw, *rulebook);
    if (!draw.error.empty()) {
        piece.error = draw.error;
        return false;
    }
    piece.draw = draw.draw;
    return true;
}

// The spellings of the named notes in `list` taken into `problem`, and the letters that gives a
// pitch given by number.
ModeSpelling NamedSpelling(SearchProblem problem, const PitchList& list) {
    // The problem is a copy, so the caller's is untouched. Pitches and spellings run in parallel,
    // and an empty spelling marks a note given by number, which has no say in the letters.
    for (std::size_t i = 0; i < list.pitches.size(); ++i)
        if (list.spellings[i]) TakeWrittenSpelling(problem, list.pitches[i], *list.spellings[i]);
    return SpellingOf(problem);
}

// Cantus notes given by number take the letters of the mode and of the named notes: 70 in G
// Dorian is a B flat.
void SpellNumberedNotes(Request& piece, const PitchList& list) {
    SearchProblem problem = TypedCantusProblem(piece.piece, piece.rules, piece.rulebook);
    // The numbered notes in the piece still carry the provisional sharp spelling from PieceFrom.
    // Clearing the written pitch classes keeps those from counting as the user's choice; only the
    // named notes are then put back.
    problem.writtenPcs = 0;
    const ModeSpelling spelling = NamedSpelling(problem, list);
    // With a sample the list is empty, so its notes keep the spellings of their records.
    for (std::size_t i = 0; i < list.pitches.size(); ++i) {
        if (list.spellings[i]) continue;
        // Writes the same pitch again at its own bar, i + 1, to change only the spelling; the play
        // head does not move.
        PutWholeNote(piece.piece, kCantusVoice, static_cast<int>(i) + 1, list.pitches[i],
                     WrittenSpelling(spelling, list.pitches[i]));
    }
}

// Builds the piece in stages: notes with provisional spellings, then mode and rules, then the
// final spellings, which depend on the mode. It returns at the first failure with the error set,
// so the piece may be used only when the error is empty.
Request PieceFrom(const PieceOptions& options) {
    Request piece;
    Piece& c = piece.piece;
    PitchList list;
    // The two are equal when both are empty or both are given, so one comparison refuses either
    // mistake.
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
        list = ParsePitchList(options.cantus);
        if (!list.error.empty()) {
            piece.error = list.error;
            return piece;
        }
        if (list.pitches.empty() || list.pitches.size() > 15) {
            piece.error = "a cantus has 1 to 15 notes, not " + std::to_string(list.pitches.size());
            return piece;
        }
        for (std::size_t i = 0; i < list.pitches.size(); ++i) {
            const int pitch = list.pitches[i];
            if (pitch < 1) {
                piece.error = "a cantus note has a pitch of 1 to 127";
                return piece;
            }
            // Each note goes to the bar at the play head, which then moves on. It ends one past
            // the last note, and later code reads the length as playHead - 1.
            PutWholeNote(c, kCantusVoice, c.playHead++, pitch,
                         list.spellings[i].value_or(SharpSpelling(pitch)));
        }
    }
    if (TakeModeAndRules(options, piece)) {
        SpellNumberedNotes(piece, list);
        c.species = static_cast<std::int8_t>(options.species);
        // The problem is built after the respelling, so that the test against the mode sees the
        // cantus as it will be used.
        const SearchProblem problem = TypedCantusProblem(piece.piece, piece.rules, piece.rulebook);
        if (auto misfit = CantusOutsideMode(problem)) piece.error = *misfit;
    }
    return piece;
}

// The piece after a solve: solved only when every position has its soprano.
PieceReport SolveReport(const Piece& c, bool shown, Rulebook rulebook) {
    // Starts from shown, so a piece without a soprano skips the loop and is neither solved nor
    // partial. If a shown soprano lacks its note in bar 9, the loop stops there and the report
    // says partial.
    bool complete = shown;
    for (int p = 1; p <= c.lengthOfPiece && complete; ++p)
        complete = NoteAtBar(c.Counterpoint(), p) != nullptr;
    PieceReport report = ReportOf(c, shown, rulebook);
    report.solved = complete;
    report.partial = shown && !complete;
    return report;
}

// Returns the exit code, so a caller can report and leave in one statement.
int BadInput(std::ostream& err, const std::string& message) {
    err << "discant-cli: " << message << '\n';
    return kExitBadInput;
}

// The cantus judged by the rules for a cantus firmus, as check prints a soprano's faults.
int CheckCantusOnly(const SearchProblem& problem, bool json, std::ostream& out) {
    const std::vector<CantusFault> faults = CheckCantus(problem);
    if (json) {
        out << CantusJson(faults) << '\n';
    } else if (faults.empty()) {
        out << "valid: the cantus firmus breaks no rule for a cantus\n";
    } else {
        for (const CantusFault& f : faults) out << CantusFaultSentence(f) << '\n';
    }
    // JSON and text share one exit code: a single fault is enough for kExitNo.
    return faults.empty() ? kExitOk : kExitNo;
}

}  // namespace

// Solves in place and tells whether there is a soprano to show. A play head at 1 or less means no
// cantus notes, and the piece is then left untouched. StartSolve must come before ProblemOf, which
// reads the piece it prepares. TakeSolvedLine decides by partial what becomes of an unfinished
// line, so true does not by itself mean complete.
bool SolveInto(Piece& c, Rulebook rulebook, const RuleSwitchSet& rules, bool partial,
               RandomSource& random, LineDraw draw) {
    if (c.playHead <= 1) return false;
    StartSolve(c);
    SolvedLine line = SolveLine(ProblemOf(c, rules, rulebook), random, draw);
    // Only the notes are moved out, so reading line.complete in the same call is sound in
    // whichever order the arguments are evaluated.
    return TakeSolvedLine(c, std::move(line.notes), line.complete, partial);
}

int RunSamples(std::ostream& out) {
    for (const SampleCantus& sample : SampleLibrary()) {
        // The width holds for the next item only, but left alignment would last, so it is set back
        // to right for the length.
        out << sample.command << "  " << std::left << std::setw(11) << sample.mode << std::right
            << std::setw(2) << sample.Length() << " ";
        // The notes lie in records 1 to Length(); index 0 is not one of them.
        for (int p = 1; p <= sample.Length(); ++p)
            out << ' ' << PitchText(WrittenPitchOf(sample.records[static_cast<std::size_t>(p)]));
        out << '\n';
    }
    return kExitOk;
}

int RunSolve(const SolveOptions& options, std::ostream& out, std::ostream& err) {
    if (WantsSpecies(options)) return RunSpeciesSolve(options, out, err);
    Request piece = PieceFrom(options);
    if (!piece.error.empty()) return BadInput(err, piece.error);
    if (options.count < 1) return BadInput(err, "--count says how many times to solve: 1 or more");
    // The limit is tested before any solve, so a count that is too large prints no partial
    // results.
    if (options.count > kMostSolves)
        return BadInput(err, "--count " + std::to_string(options.count) + " is more than " +
                                 std::to_string(kMostSolves) + " solves");
    // A given seed repeats the same results. Otherwise the clock in whole seconds is used, so two
    // runs started within the same second draw alike.
    RandomSource random(options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr)));
    Piece& c = piece.piece;
    // Once a run fails, the status stays kExitNo even if later runs succeed.
    int status = kExitOk;
    for (int run = 0; run < options.count; ++run) {
        // The runs share the piece and the generator: each solve starts the piece afresh through
        // StartSolve, while the random sequence goes on, so repeated runs can give different
        // sopranos.
        const bool shown =
            SolveInto(c, piece.rulebook, piece.rules, options.partial, random, piece.draw);
        const PieceReport report = SolveReport(c, shown, piece.rulebook);
        if (options.json) {
            out << ToJson(report).dump() << '\n';
        } else {
            if (run > 0) out << '\n';
            PrintTable(out, report);
        }
        if (!shown) {
            // In JSON mode the output holds one object a line, and this sentence would break a
            // reader of it.
            std::ostream& said = options.json ? err : out;
            said << "No Solution Found\n";
            // The cantus is the same in every run, so its faults are listed after the first run
            // only.
            if (run == 0 && piece.rulebook == Rulebook::Textbook) {
                for (const CantusFault& f : CheckCantus(ProblemOf(c, piece.rules, piece.rulebook)))
                    said << CantusFaultSentence(f) << '\n';
            }
        }
        // A partial soprano is shown, but the cantus is not solved.
        if (!report.solved) status = kExitNo;
    }
    return status;
}

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    // Without a counterpoint the cantus firmus itself is judged, in whatever species.
    const bool cantusOnly = options.soprano.empty() && options.file.empty();
    // A composition file goes to the species check whatever the species option says; below this
    // point the notes come from the options and are first species.
    if (!cantusOnly && (WantsSpecies(options) || !options.file.empty()))
        return RunSpeciesCheck(options, out, err);
    Request piece = PieceFrom(options);
    if (!piece.error.empty()) return BadInput(err, piece.error);
    if (options.soprano.empty()) {
        if (piece.rulebook != Rulebook::Textbook)
            return BadInput(err,
                            "give --counterpoint, or judge the cantus firmus itself by the "
                            "Textbook rulebook's rules for a cantus: add --rulebook textbook");
        return CheckCantusOnly(TypedCantusProblem(piece.piece, piece.rules, piece.rulebook),
                               options.json, out);
    }
    const PitchList soprano = ParsePitchList(options.soprano);
    if (!soprano.error.empty()) return BadInput(err, soprano.error);
    const Piece& c = piece.piece;
    const int length = c.playHead - 1;
    // The check pairs the notes bar by bar, so the lengths must agree exactly: 14 notes against a
    // cantus of 15 are refused instead of being judged as unfinished.
    if (static_cast<int>(soprano.pitches.size()) != length) {
        return BadInput(err, "the soprano has " + std::to_string(soprano.pitches.size()) +
                                 " notes and the cantus " + std::to_string(length));
    }
    const std::vector<std::int16_t> notes(soprano.pitches.begin(), soprano.pitches.end());
    SearchProblem problem = TypedCantusProblem(c, piece.rules, piece.rulebook);
    // A named note is judged as written: D flat over E is a diminished seventh.
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (soprano.spellings[i]) TakeWrittenSpelling(problem, notes[i], *soprano.spellings[i]);
    const std::vector<Violation> violations = CheckSoprano(problem, notes);

    if (options.json) {
        using Json = nlohmann::ordered_json;
        Json list = Json::array();
        for (const Violation& v : violations) {
            // A violation may belong to no numbered rule, and its number is then null. Both
            // branches are wrapped in Json because the conditional needs one common type.
            list.push_back({{"position", v.position},
                            {"rule", v.rule ? Json(*v.rule) : Json(nullptr)},
                            {"id", v.id},
                            {"meaning", v.meaning},
                            {"explanation", v.explanation}});
        }
        out << Json{{"valid", violations.empty()}, {"violations", list}}.dump() << '\n';
    } else if (violations.empty()) {
        out << "valid: the " << (problem.below ? "counterpoint" : "soprano")
            << " breaks no rule in force\n";
    } else {
        for (const Violation& v : violations) out << ViolationSentence(problem, notes, v) << '\n';
    }
    // Violations are a valid answer to the question, so they give kExitNo and not the bad-input
    // code.
    return violations.empty() ? kExitOk : kExitNo;
}

// Refuses bad options before solving, and solves before rendering, so that the sound includes the
// new soprano. The piece is printed last: when the helper fails, its status is returned and
// nothing goes to the output.
int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err) {
    Request piece;
    Piece& c = piece.piece;
    if (!options.file.empty()) {
        if (!options.sample.empty() || !options.cantus.empty())
            return BadInput(err, "give one of --sample, --cantus or FILE");
        // Writing the WAV over the composition would destroy the input. A dash stands for standard
        // output, so there is no file to compare.
        if (options.wav != "-" && SameFile(options.file, options.wav))
            return BadInput(err, "the WAV file '" + options.wav + "' is the composition read");
        auto opened = OpenPieceFile(options.file, "");
        if (const auto* error = std::get_if<std::string>(&opened)) return BadInput(err, *error);
        c = std::get<PieceFileContents>(opened).imported.piece;
        // The key mode of the options replaces the one read from the file, while the file's
        // species stays. The result can be ignored because a failure leaves its text in the error,
        // tested below for both branches.
        TakeModeAndRules(options, piece);
    } else {
        piece = PieceFrom(options);
        // A typed cantus plays as if loaded.
        if (!options.cantus.empty()) c.lengthOfPiece = static_cast<std::int16_t>(c.playHead - 1);
    }
    if (!piece.error.empty()) return BadInput(err, piece.error);
    if (options.wav.empty()) return BadInput(err, "give --wav OUT.wav");
    if (const auto refused = WavOutputRefusal(options.wav)) return BadInput(err, *refused);

    if (c.species != 1 && options.solve) {
        return BadInput(err, "--solve searches first species; '" + options.file +
                                 "' holds a piece of species " + std::to_string(c.species));
    }
    // Without --solve, whether there is a soprano is whatever the piece itself says.
    bool shown = c.counterpointShown;
    if (options.solve) {
        RandomSource random(options.seed ? *options.seed
                                         : static_cast<unsigned>(std::time(nullptr)));
        // Partial is false here, so an unfinished line is not asked for, unlike in RunSolve, where
        // the user can choose it.
        shown = SolveInto(c, piece.rulebook, piece.rules, false, random, piece.draw);
    }

    // Tested after the solve, since the settings are judged against the piece as it will be
    // played.
    if (const std::string error = PlaybackOptionsError(options.settings, c, options.switches);
        !error.empty()) {
        return BadInput(err, error);
    }

    // The sound stack is loaded by a helper, only here.
    HelperRequest sound;
    sound.piece = c;
    sound.settings = options.settings;
    sound.switches = options.switches;
    sound.output = options.wav;
    if (const int status = RunHelper(kRenderHelper, sound, err); status != kExitOk) return status;

    // A WAV on standard output takes it whole; the piece goes to the error stream beside it.
    std::ostream& text = options.wav == "-" ? err : out;
    // The table and its JSON are built on records; a piece that does not fit them is printed in
    // its own form, and the command ends here.
    if (RecordsCannotHold(c)) {
        if (options.json) {
            text << PieceJson(c).dump() << '\n';
        } else {
            PrintPiece(text, c);
        }
        return kExitOk;
    }
    const PieceReport report = SolveReport(c, shown, piece.rulebook);
    if (options.json) {
        text << ToJson(report).dump() << '\n';
    } else {
        PrintTable(text, report);
    }
    // Only a solve that was asked for and failed counts as a "no"; a cantus rendered without
    // --solve is a success. By now the WAV has been written in either case.
    if (options.solve && !shown) {
        (options.json ? err : text) << "No Solution Found\n";
        return kExitNo;
    }
    return kExitOk;
}

// Gives other commands the same reading of the options. With notesFromFile the piece returned has
// no notes yet, only the mode and place, and naming a sample or cantus as well is an error. The
// caller must test the error before using the rest.
PieceInput ReadPieceOptions(const PieceOptions& options, bool notesFromFile) {
    Request piece;
    if (!notesFromFile) {
        piece = PieceFrom(options);
    } else if (!options.sample.empty() || !options.cantus.empty()) {
        piece.error = "give one of --sample, --cantus or FILE";
    } else {
        TakeModeAndRules(options, piece);
    }
    return {piece.piece, piece.rules, piece.rulebook, piece.error, piece.draw};
}

}  // namespace discant::cli
