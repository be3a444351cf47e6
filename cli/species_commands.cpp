/*
 * Solves, checks, counts, hints at and explains counterpoint exercises of the later species, and
 * also checks piece files, first species included. Options become an Exercise: its problem is what
 * the engine works on, its piece is what gets printed. A typed line is parsed into slots, its
 * spellings go into the problem, and PutLine joins line and piece again for the report. Errors
 * travel as strings, empty when there is none, and must be tested before the rest of a result is
 * used. Bad input and a negative answer, such as a broken rule, have separate exit statuses.
 */
#include "cli/species_commands.h"

#include <ctime>
#include <optional>
#include <ostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "cli/exchange_commands.h"
#include "cli/notation.h"
#include "cli/piece_report.h"
#include "engine/cantus_rules.h"
#include "engine/soprano_count.h"
#include "engine/species/florid_line.h"
#include "engine/species/species_model_draw.h"
#include "engine/species/species_piece.h"
#include "engine/species/species_tutor.h"
#include "engine/tutor_json.h"
#include "engine/violation_words.h"
#include "engine/violations.h"
#include "model/piece_edit.h"

namespace discant::cli {

namespace {

using Json = nlohmann::ordered_json;

// Returns the status so that a caller can report and leave in one statement.
int BadInput(std::ostream& err, const std::string& message) {
    err << "discant-cli: " << message << '\n';
    return kExitBadInput;
}

// The ticks of a written length: /1 whole, /2 half, /4 quarter, /8 eighth.
std::optional<int> LengthTicks(std::string_view text) {
    // The whole text must match, so an empty length or "16" gives none.
    if (text == "1") return kTicksPerBar;
    if (text == "2") return kTicksPerBar / 2;
    if (text == "4") return kTicksPerBar / 4;
    if (text == "8") return kTicksPerBar / 8;
    return std::nullopt;
}

// The exercise of the options: the typed cantus in its species, or the reason there is none.
struct Exercise {
    Piece piece;
    // Left at its defaults when `error` is set.
    SpeciesProblem problem;
    std::string error;
    // Read by the solve alone, to choose between the two ways of drawing a line.
    LineDraw draw = LineDraw::Uniform;
};

// The problem is always built under the Textbook rulebook, whatever rulebook the options name. The
// early return keeps a cantus that could not be read away from the engine.
Exercise ExerciseFrom(const PieceOptions& options) {
    PieceInput input = ReadPieceOptions(options, false);
    Exercise exercise{input.piece, {}, input.error, input.draw};
    if (!exercise.error.empty()) return exercise;
    exercise.problem.cantus = TypedCantusProblem(input.piece, input.rules, Rulebook::Textbook);
    exercise.problem.species = options.species;
    return exercise;
}

// The line into the piece, as a solve leaves it: the cantus typed, the counterpoint written.
void PutLine(Piece& piece, const SpeciesProblem& problem, const SpeciesLine& line, bool shown) {
    // StartSolve comes first, so that the species, notes and flag set below are what the piece
    // ends up with. The assertion comes last because the species and the notes may disagree
    // between the assignments. With `shown` false the notes are still stored, only marked as not
    // shown.
    StartSolve(piece);
    piece.species = static_cast<std::int8_t>(problem.species);
    piece.voices[kCounterpointVoice] = SpeciesLineNotes(problem, line);
    piece.counterpointShown = shown;
    AssertPieceOk(piece);
}

// A fault as check reports it, whatever the species.
struct CheckRow {
    int bar = 0;
    // Counted from 1. First-species rows stay at 1, with one note to a bar.
    int beat = 1;
    Json rule;  // the rule's number, or null
    std::string id, meaning, sentence;
};

// The check's report: the piece and its faults as JSON, or one sentence a fault.
int WriteCheck(const Piece& piece, const std::vector<CheckRow>& rows, bool json,
               std::ostream& out) {
    if (json) {
        Json list = Json::array();
        for (const CheckRow& row : rows)
            list.push_back({{"position", row.bar},
                            {"beat", row.beat},
                            {"rule", row.rule},
                            {"id", row.id},
                            {"meaning", row.meaning},
                            {"explanation", row.sentence}});
        // The ordered JSON type keeps insertion order, so the verdict and the faults follow the
        // piece's own keys.
        Json report = PieceJson(piece);
        report["valid"] = rows.empty();
        report["violations"] = list;
        out << report.dump() << '\n';
    } else if (rows.empty()) {
        out << "valid: the counterpoint breaks no rule in force\n";
    } else {
        for (const CheckRow& row : rows) out << row.sentence << '\n';
    }
    // One test sets the status for both forms of output, so a script can rely on it without
    // reading the text.
    return rows.empty() ? kExitOk : kExitNo;
}

// A first-species file's counterpoint checked as first species always has been.
int CheckFirstSpeciesPiece(const Piece& piece, const PieceInput& input, bool json,
                           std::ostream& out) {
    // One entry a bar, with kNoNote where the bar has no note. The gaps must be filled, or later
    // notes would slide into earlier bars: bar 3 is always index 2.
    std::vector<std::int16_t> notes;
    for (int bar = 1; bar <= piece.lengthOfPiece; ++bar) {
        const Note* note = NoteAtBar(piece.Counterpoint(), bar);
        notes.push_back(note ? note->pitch : std::int16_t{kNoNote});
    }
    // The rulebook comes from the options here, so a first-species file can be judged by either
    // one.
    const SearchProblem problem = ProblemOf(piece, input.rules, input.rulebook);
    std::vector<CheckRow> rows;
    for (const Violation& v : CheckSoprano(problem, notes)) {
        rows.push_back({v.position, 1, v.rule ? Json(*v.rule) : Json(nullptr), std::string(v.id),
                        v.meaning, ViolationSentence(problem, notes, v)});
    }
    return WriteCheck(piece, rows, json, out);
}

// Typed lines and later-species files both end here. Each fault carries a rule number, where a
// first-species fault may have none and reports null.
int ReportCheck(const Piece& piece, const SpeciesProblem& problem, const SpeciesLine& line,
                bool json, std::ostream& out) {
    std::vector<CheckRow> rows;
    for (const SpeciesViolation& v : CheckSpeciesLine(problem, line))
        rows.push_back(
            {v.bar, v.beat, Json(v.rule), std::string(v.id), std::string(v.meaning), v.sentence});
    return WriteCheck(piece, rows, json, out);
}

// The file is opened before the options are read, because its species and the side its
// counterpoint lies on decide how those options are to be taken. First species then leaves for its
// own checker, and other species go on through slots.
int CheckFile(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    auto opened = OpenPieceFile(options.file, options.cantusVoice);
    if (const auto* error = std::get_if<std::string>(&opened)) return BadInput(err, *error);
    const PieceFileContents& contents = std::get<PieceFileContents>(opened);
    Piece piece = contents.imported.piece;
    // A file of another species is the Textbook rulebook's, unless the options say otherwise.
    PieceOptions asked = options;
    if (piece.species != 1 && asked.rulebook == "classic") asked.rulebook = "textbook";
    // The file's own layout settles the side, replacing what the options asked for.
    asked.below = piece.CounterpointBelow();
    const PieceInput input = ReadPieceOptions(asked, true);
    if (!input.error.empty()) return BadInput(err, input.error);
    // A composition file holds no mode; the options give it.
    if (contents.format == PieceFileFormat::Composition) piece.mode = input.piece.mode;
    if (piece.species == 1) return CheckFirstSpeciesPiece(piece, input, options.json, out);
    if (piece.species > kLastSpecies)
        return BadInput(err, "'" + options.file + "' holds a piece of species " +
                                 std::to_string(piece.species) + ": check reads species 1 to " +
                                 std::to_string(kLastSpecies));
    // Gives the line as slots, or a sentence saying why the notes do not form one.
    const auto line = LineOfPiece(piece);
    if (const auto* error = std::get_if<std::string>(&line)) return BadInput(err, *error);
    SpeciesProblem problem = SpeciesProblemOf(piece, input.rules);
    // The counterpoint is judged as written: a D flat is not a C sharp.
    TakeWrittenSpellings(problem.cantus, piece.Counterpoint());
    // A cantus outside its mode is refused as bad input. It is not listed among the counterpoint's
    // faults.
    if (auto misfit = CantusOutsideMode(problem.cantus)) return BadInput(err, *misfit);
    return ReportCheck(piece, problem, std::get<SpeciesLine>(line), options.json, out);
}

// The words of a typed line (notes, rests and barlines), split at spaces, tabs and commas.
std::vector<std::string> WordsOf(std::string_view text) {
    // Separators in a row give no empty words, which lets the parsers call back() on each word
    // without a test. In "C4, D4" the comma ends "C4", the space right after it yields nothing,
    // and "D4" runs to the end.
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(" \t,", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) words.emplace_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return words;
}

// Takes a length "/1", "/2", "/4" or "/8" off the end of `word` into `length`; why not, naming the
// note as `shown`, when the suffix is no length.
std::optional<std::string> TakeLength(std::string& word, int& length, const std::string& shown) {
    // Without a slash, `length` keeps the default the caller put there. "D4/2" sets it to half a
    // bar and leaves "D4" in `word`.
    const std::size_t slash = word.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const auto ticks = LengthTicks(std::string_view(word).substr(slash + 1));
    if (!ticks) return "'" + shown + "' has no length /1, /2, /4 or /8";
    length = *ticks;
    // Shortened last, because a caller may pass the same string as `shown` and the message above
    // needs it whole.
    word.resize(slash);
    return std::nullopt;
}

// A florid line as typed: each note with its length (a quarter when none is given, a whole note
// from the last bar's downbeat), "~" tying it to the next, read as notes and then as cells.
TypedLine FloridLine(std::string_view text, int bars, bool partial) {
    // Time is tracked in ticks from the start of the piece, and each note or rest moves it on by
    // its length. On an error the line stays empty.
    TypedLine typed;
    VoiceNotes notes;
    int at = 0;  // ticks
    for (std::string word : WordsOf(text)) {
        if (word == "|") {
            // Barlines are optional and take no time. They are only checked to fall between bars.
            if (at % kTicksPerBar == 0) continue;
            typed.error = "a barline falls inside bar " + std::to_string(at / kTicksPerBar + 1);
            return typed;
        }
        // Kept as typed for the messages, since the tie and the length are cut off `word` below.
        const std::string written = word;
        // The tie comes off before the length is read, so it must be typed last, as in "D4/2~".
        const bool tie = word.back() == '~';
        if (tie) word.pop_back();
        // Over 4 bars, a note starting at 3 * kTicksPerBar or later is a whole note by default,
        // and an earlier one a quarter.
        int length = at >= (bars - 1) * kTicksPerBar ? kTicksPerBar : kTicksPerBar / 4;
        if (auto error = TakeLength(word, length, written)) {
            typed.error = std::move(*error);
            return typed;
        }
        // Tested before time moves on, for rests as well as notes, so `at` never passes the end of
        // the cantus.
        if (at + length > bars * kTicksPerBar) {
            typed.error = "the counterpoint runs past the " + std::to_string(bars) +
                          " bars of the cantus at '" + written + "'";
            return typed;
        }
        // A rest stores no note. It only moves time on, leaving a gap between the notes around it.
        if (word != "r") {
            const auto note = ParseNote(word);
            if (!note) {
                typed.error = "'" + written + "' is not a note or a rest (r)";
                return typed;
            }
            if (note->spelling) typed.named.push_back(*note);
            notes.push_back({at, length, static_cast<std::int16_t>(note->pitch), {}, tie});
        }
        at += length;
    }
    // An unfinished line may stop early. In the message, `at / 2` turns ticks into quarters,
    // counting 8 ticks to a bar: 12 ticks are 6 quarters.
    if (!partial && at != bars * kTicksPerBar) {
        typed.error = "the counterpoint fills " + std::to_string(at / 2) + " of the " +
                      std::to_string(bars * 4) + " quarters of the cantus's bars";
        return typed;
    }
    // Notes in time become the cells the engine reads, or a sentence saying why they cannot.
    auto cells = FloridLineOfNotes(notes, bars, partial);
    if (auto* error = std::get_if<std::string>(&cells)) {
        typed.error = *error;
    } else {
        typed.line = std::get<SpeciesLine>(cells);
    }
    return typed;
}

}  // namespace

// `named` holds only notes typed with a spelling, which is why the spelling is read without a
// test. Call this before the problem is judged or its line written out as notes.
void TakeTypedSpellings(SpeciesProblem& problem, const TypedLine& typed) {
    for (const GivenNote& note : typed.named)
        TakeWrittenSpelling(problem.cantus, note.pitch, *note.spelling);
}

// Species 5 mixes note lengths and has its own reader. The others have a fixed layout, so each
// word fills the next slot and is checked against the onset and length the layout gives it.
// `emptyAllowed` is for unfinished lines: it admits "_" for an open slot and a line that stops
// early. On an error the line may be partly filled, so test `error` first.
TypedLine ParseSpeciesLine(std::string_view text, int species, int bars, bool emptyAllowed) {
    if (species == 5) return FloridLine(text, bars, emptyAllowed);
    const SlotLayout layout(species, bars);
    TypedLine typed;
    int at = 0;         // ticks
    int tiedFrom = -1;  // the slot of the last note written with a tie
    for (std::string word : WordsOf(text)) {
        if (word == "|") {
            if (at % kTicksPerBar == 0) continue;
            typed.error = "a barline falls inside bar " + std::to_string(at / kTicksPerBar + 1);
            return typed;
        }
        // The index, from 0, of the slot this word would fill.
        const int slot = static_cast<int>(typed.line.size());
        const std::string written = word;
        const bool tie = word.back() == '~';
        if (tie) {
            if (species < 4) {
                typed.error = "'" + word + "' is tied: species " + std::to_string(species) +
                              " writes no ties";
                return typed;
            }
            // Only the last slot of a bar may be tied, and never the final slot of the piece. The
            // test against Last() comes first so that Beat is not asked about a slot beyond the
            // layout.
            if (slot >= layout.Last() || layout.Beat(slot) != layout.PerBar()) {
                typed.error = "'" + word +
                              "' is tied where no barline follows: fourth species ties the weak "
                              "half over the barline";
                return typed;
            }
            word.pop_back();
            tiedFrom = slot;
        }
        // Must come before the layout is asked for this slot's length and onset.
        if (slot >= layout.Count()) {
            typed.error = "the counterpoint has more notes than the " + std::to_string(bars) +
                          " bars of the cantus hold (" + std::to_string(layout.Count()) + ")";
            return typed;
        }
        // The slot's own length is the default, so a word without a suffix always fits and a
        // suffix can only confirm it.
        int length = layout.Length(slot);
        if (auto error = TakeLength(word, length, word)) {
            typed.error = std::move(*error);
            return typed;
        }
        int content = 0;
        if (word == "r") {
            content = kRestSlot;
        } else if (word == "_" && emptyAllowed) {
            content = kEmptySlot;
        } else if (const auto note = ParseNote(word)) {
            content = note->pitch;
            if (note->spelling) typed.named.push_back(*note);
        } else {
            typed.error = "'" + word + "' is not a note, a rest (r)" +
                          std::string(emptyAllowed ? " or _" : "");
            return typed;
        }
        // Catches a suffix that is a real length but the wrong one here, such as "D4/4" where
        // second species writes half notes.
        if (at != layout.Onset(slot) || length != layout.Length(slot)) {
            const std::string value = slot == layout.Last() ? "a whole note"
                                      : species == 3        ? "quarter notes"
                                                            : "half notes";
            typed.error = "'" + word + "' at " +
                          std::string(slot == layout.Last()
                                          ? "the last bar"
                                          : "bar " + std::to_string(layout.Bar(slot)) + ", beat " +
                                                std::to_string(layout.Beat(slot))) +
                          " is not what species " + std::to_string(species) +
                          " writes there: " + value;
            return typed;
        }
        // "D4~" followed by "E4" or a rest is refused. The line itself stores no tie: all that
        // remains of it is the same content in the two slots.
        if (tiedFrom >= 0 && tiedFrom == slot - 1 && content != typed.line.back()) {
            typed.error = "'" + written +
                          "' follows a tie: the tie holds the same note over the "
                          "barline";
            return typed;
        }
        typed.line.push_back(content);
        at += length;
    }
    // The test for 0 or more matters for an empty line, where both sides of the comparison are -1.
    // An unfinished line may end on a tie, since its next note is still to come.
    if (tiedFrom == static_cast<int>(typed.line.size()) - 1 && tiedFrom >= 0 && !emptyAllowed) {
        typed.error = "the counterpoint ends on a tie to nothing";
        return typed;
    }
    // Only a line that is too short gets here, as extra notes are refused inside the loop.
    if (!emptyAllowed && static_cast<int>(typed.line.size()) != layout.Count()) {
        typed.error = "the counterpoint has " + std::to_string(typed.line.size()) +
                      " notes and rests; over " + std::to_string(bars) + " bars species " +
                      std::to_string(species) + " writes " + std::to_string(layout.Count());
    }
    return typed;
}

// False for first species and also for numbers out of range.
bool WantsSpecies(const PieceOptions& options) {
    return options.species >= 2 && options.species <= kLastSpecies;
}

// Each run draws one line and prints it as a piece of its own. A run that fails does not stop the
// later ones.
int RunSpeciesSolve(const SolveOptions& options, std::ostream& out, std::ostream& err) {
    Exercise exercise = ExerciseFrom(options);
    if (!exercise.error.empty()) return BadInput(err, exercise.error);
    if (options.count < 1 || options.count > kMostSolves)
        return BadInput(
            err, "--count says how many times to solve: 1 to " + std::to_string(kMostSolves));
    // One source serves all the runs, so they differ from each other, while the same seed and
    // options give the same series again. Without a seed the clock supplies one.
    RandomSource random(options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr)));
    // Counter and model are built once, outside the loop, so their preparation is not repeated for
    // each run.
    SpeciesCounter counter(exercise.problem);
    std::optional<SpeciesModelDrawer> model;
    if (exercise.draw == LineDraw::Model) model.emplace(exercise.problem);
    int status = kExitOk;
    for (int run = 0; run < options.count; ++run) {
        const SpeciesDraw draw = model ? model->Draw(random) : counter.Draw(random);
        // A fresh copy, so that nothing of the previous run's line stays in the piece.
        Piece piece = exercise.piece;
        // An incomplete line is shown only when the options ask for partial results.
        PutLine(piece, exercise.problem, draw.line, draw.complete || options.partial);
        if (options.json) {
            Json report = PieceJson(piece);
            report["solved"] = draw.complete;
            out << report.dump() << '\n';
        } else {
            if (run > 0) out << '\n';
            PrintPiece(out, piece);
        }
        if (!draw.complete) {
            // With JSON the words go to `err`, which keeps `out` to one object a line.
            std::ostream& said = options.json ? err : out;
            said << "No Solution Found\n";
            // The cantus's own faults say why, when it breaks the rules for a cantus.
            if (run == 0) {
                for (const CantusFault& f : CheckCantus(exercise.problem.cantus))
                    said << CantusFaultSentence(f) << '\n';
            }
            // One failed run settles the status for the whole command, and later successes do not
            // reset it.
            status = kExitNo;
        }
    }
    return status;
}

int RunSpeciesCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    if (!options.file.empty()) {
        // A file brings its own cantus and counterpoint, so typed ones beside it are refused.
        if (!options.soprano.empty() || !options.cantus.empty() || !options.sample.empty())
            return BadInput(err, "give FILE, or --cantus (or --sample) with --counterpoint");
        return CheckFile(options, out, err);
    }
    if (options.soprano.empty()) return BadInput(err, "give --counterpoint, or a FILE to check");
    Exercise exercise = ExerciseFrom(options);
    if (!exercise.error.empty()) return BadInput(err, exercise.error);
    const TypedLine typed = ParseSpeciesLine(options.soprano, exercise.problem.species,
                                             exercise.problem.cantus.length, false);
    if (!typed.error.empty()) return BadInput(err, typed.error);
    // Must come before PutLine, which writes the notes from the problem and so needs the typed
    // spellings in it.
    TakeTypedSpellings(exercise.problem, typed);
    PutLine(exercise.piece, exercise.problem, typed.line, true);
    return ReportCheck(exercise.piece, exercise.problem, typed.line, options.json, out);
}

// Counts the lines without listing them. The count goes out as a string of digits, in the JSON
// too, so it need not fit a built-in number type. A count of zero is a negative answer, not an
// error.
int RunSpeciesCount(const PieceOptions& options, std::ostream& out, std::ostream& err) {
    const Exercise exercise = ExerciseFrom(options);
    if (!exercise.error.empty()) return BadInput(err, exercise.error);
    const WideCount count = SpeciesCounter(exercise.problem).Lines();
    out << (options.json ? "{\"count\": " + count.Digits() + "}" : count.Digits()) << '\n';
    return count.IsZero() ? kExitNo : kExitOk;
}

int RunSpeciesHint(const PieceOptions& options, const std::string& written, std::ostream& out,
                   std::ostream& err) {
    const Exercise exercise = ExerciseFrom(options);
    if (!exercise.error.empty()) return BadInput(err, exercise.error);
    // A copy, because the exercise is const and the typed spellings have to go into the problem.
    SpeciesProblem problem = exercise.problem;
    // The line may be unfinished here, unlike in a check: open slots and an early end are
    // accepted.
    const TypedLine typed = ParseSpeciesLine(written, problem.species, problem.cantus.length, true);
    if (!typed.error.empty()) return BadInput(err, typed.error);
    TakeTypedSpellings(problem, typed);
    const SpeciesHint hint = SpeciesHintFor(problem, typed.line);
    if (options.json) {
        const SpeciesJudge judge(problem);
        Json notes = Json::array();
        // A rest is a slot value with no pitch to name, so it gets its own word.
        for (int note : hint.notes)
            notes.push_back(note == kRestSlot ? Json("rest") : Json(SlotName(judge, note)));
        Json change = nullptr;
        // Names the place to change by bar and beat, and stays null when the hint asks for no
        // change.
        if (hint.changeFrom) {
            const SlotLayout layout(problem);
            change = {{"position", layout.Bar(*hint.changeFrom)},
                      {"beat", layout.Beat(*hint.changeFrom)}};
        }
        // Position and beat are null together when the hint points to no slot.
        out << Json{{"position", hint.slot ? Json(hint.bar) : Json(nullptr)},
                    {"beat", hint.slot ? Json(hint.beat) : Json(nullptr)},
                    {"notes", notes},
                    {"completable", hint.completable},
                    {"changeFrom", change}}
                   .dump()
            << '\n';
    } else {
        out << SpeciesHintSentence(problem, hint) << '\n';
    }
    // The status tells whether the line can still be completed, not whether a next note was found.
    return hint.completable ? kExitOk : kExitNo;
}

// Takes only the exercise, with no counterpoint. The status says whether it can be solved at all.
int RunSpeciesExplain(const PieceOptions& options, std::ostream& out, std::ostream& err) {
    const Exercise exercise = ExerciseFrom(options);
    if (!exercise.error.empty()) return BadInput(err, exercise.error);
    const SpeciesExplanation explanation = ExplainSpecies(exercise.problem);
    if (options.json) {
        out << SpeciesExplanationJson(explanation) << '\n';
    } else {
        for (const std::string& line : SpeciesExplanationLines(exercise.problem, explanation))
            out << line << '\n';
    }
    return explanation.solvable ? kExitOk : kExitNo;
}

// Solving wins over a typed counterpoint, and with neither the piece is left as it was. The
// returned string reports only a typed line that cannot be read. A draw that finds no full line
// still returns empty, and the piece then shows its counterpoint only if `partial` is set.
std::string FillSpeciesPiece(Piece& piece, const RuleSwitchSet& rules,
                             const std::string& counterpoint, bool solve, bool partial,
                             unsigned seed, LineDraw how) {
    SpeciesProblem problem;
    problem.cantus = TypedCantusProblem(piece, rules, Rulebook::Textbook);
    problem.species = piece.species;
    if (!solve && counterpoint.empty()) return {};
    if (solve) {
        RandomSource random(seed);
        const SpeciesDraw draw = how == LineDraw::Model ? SpeciesModelDrawer(problem).Draw(random)
                                                        : SpeciesCounter(problem).Draw(random);
        PutLine(piece, problem, draw.line, draw.complete || partial);
        return {};
    }
    const TypedLine typed =
        ParseSpeciesLine(counterpoint, problem.species, problem.cantus.length, false);
    // Returned before PutLine, so a line that cannot be read leaves the piece unchanged.
    if (!typed.error.empty()) return typed.error;
    TakeTypedSpellings(problem, typed);
    PutLine(piece, problem, typed.line, true);
    return {};
}

}  // namespace discant::cli
