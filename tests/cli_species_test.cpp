// Second and third species on the command line: the counterpoint as typed, check's sentences and
// JSON at bar and beat, a file checked as the typed line is, and the refusals.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/exchange_commands.h"
#include "cli/species_commands.h"
#include "cli/tutor_commands.h"
#include "engine/species/fifth_species_rules.h"

namespace discant::cli {
namespace {

namespace fs = std::filesystem;

// Eleven whole notes, one to a bar. A full line above or below it therefore has 2 x 10 + 1 = 21
// slots in second species and 4 x 10 + 1 = 41 in third, which the sizes asserted below rest on.
constexpr const char* kDorianCantus = "D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4";
// Fux's figure 33, its fourth bar's weak half turned into a fourth left by a leap.
constexpr const char* kFaulty =
    "A4 D5 | A4 B4 | C5 G4 | A4 G4 | B4 C5 | D5 A4 | C5 D5 | E5 B4 | D5 A4 | B4 C#5 | D5/1";
// Fux's figure 35: a half rest, then the counterpoint below.
constexpr const char* kFuxBelow =
    "r/2 D3 | D4 A3 | C4 A3 | B3 A3 | G3 B3 | D4 E4 | F4 C4 | E4 B3 | D4 D3 | A3 C#4 | D4";

// Fills the fields that the commands' option types share, so one helper serves check, solve,
// count, hint, explain and export. The rulebook has to be the textbook one, since Classic refuses
// species above the first. Callers add the soprano, the seed or the output afterwards.
template <typename Options>
Options Exercise(int species, const std::string& cantus = kDorianCantus) {
    Options options;
    options.cantus = cantus;
    options.mode = "dorian";
    options.rulebook = "textbook";
    options.species = species;
    return options;
}

struct Reply {
    int status;
    std::string out, err;
};

// Runs a command in the process with string streams for its two outputs, so a test can tell an
// answer from an error message as well as read the status.
template <typename Options, typename Run>
Reply Ask(const Options& options, Run run) {
    std::ostringstream out, err;
    const int status = run(options, out, err);
    return {status, out.str(), err.str()};
}

// The parser is tried on lines it accepts and then on lines it refuses. Its third argument is the
// number of bars to fill; with the last one true, an underscore is read as an empty slot instead
// of a note.
TEST(SpeciesLineText, ReadsBarlinesLengthsRestsAndRefusesWhatTheSpeciesDoesNotWrite) {
    const TypedLine fux = ParseSpeciesLine(kFuxBelow, 2, 11, false);
    ASSERT_EQ(fux.error, "");
    // Ten bars of two halves and one closing whole note make 21 slots. The opening rest takes slot
    // 0, so D3 (50) stands in slot 1 and the last D4 (62) in slot 20.
    ASSERT_EQ(fux.line.size(), 21u);
    EXPECT_EQ(fux.line[0], kRestSlot);
    EXPECT_EQ(fux.line[1], 50);
    EXPECT_EQ(fux.line[20], 62);
    // MIDI numbers serve as well as names, and a length may be written where it agrees with the
    // species: four quarters, then a whole note, give five slots for two bars.
    EXPECT_EQ(ParseSpeciesLine("62/4 64 65 67 | 69/1", 3, 2, false).line,
              (SpeciesLine{62, 64, 65, 67, 69}));
    EXPECT_EQ(ParseSpeciesLine("A4 _ C5", 3, 3, true).line, (SpeciesLine{69, kEmptySlot, 72}));

    struct Bad {
        const char* text;
        int species;
        const char* says;
    };
    // Each text is read over two bars, so second species wants 2 + 1 = 3 slots. "A4 B4" has two
    // and falls short, while "A4 B4 | C5 D5 | E5" runs on. In third species the barline after C5
    // comes after three of the bar's four quarters.
    const Bad bads[] = {
        {"A4/4 B4 | C5", 2, "is not what species 2 writes there: half notes"},
        {"A4 B4 C5 | D5", 3, "a barline falls inside bar 1"},
        {"A4 B4~ | B4", 2, "species 2 writes no ties"},
        {"A4 B4 | C5/2", 2, "at the last bar is not what species 2 writes there: a whole note"},
        {"A4 B4 | C5 D5 | E5", 2, "more notes than the 2 bars"},
        {"A4 H4 | C5", 2, "'H4' is not a note, a rest (r)"},
        {"A4 B4", 2, "the counterpoint has 2 notes and rests; over 2 bars species 2 writes 3"},
    };
    for (const Bad& bad : bads) {
        // Only a part of the message is looked for, so its other wording can change without
        // touching the table.
        const std::string error = ParseSpeciesLine(bad.text, bad.species, 2, false).error;
        EXPECT_NE(error.find(bad.says), std::string::npos) << bad.text << ": " << error;
    }
}

TEST(SpeciesCheckCommand, NamesBarAndBeatInSentencesAndJson) {
    auto options = Exercise<CheckOptions>(2);
    options.soprano = kFaulty;
    // Bar 4 has G4 over D4, 67 - 62 = 5 semitones, and the next note is B4, a leap of four more. A
    // broken rule is an answer, so the status is kExitNo and not kExitBadInput.
    const Reply text = Ask(options, RunCheck);
    EXPECT_EQ(text.status, kExitNo);
    EXPECT_EQ(text.out,
              "Bar 4, beat 2: G4 against D4 is a dissonant fourth, left by a leap; a dissonance "
              "on a weak beat must pass by step (rule 41)\n");

    options.json = true;
    const auto json = nlohmann::json::parse(Ask(options, RunCheck).out);
    EXPECT_EQ(json["species"], 2);
    EXPECT_EQ(json["voices"].size(), 2u);
    EXPECT_FALSE(json["valid"]);
    // This must stop the test if the list is empty: the parsed value is const, and indexing a
    // const JSON array past its end is undefined.
    ASSERT_EQ(json["violations"].size(), 1u);
    EXPECT_EQ(json["violations"][0]["position"], 4);
    EXPECT_EQ(json["violations"][0]["beat"], 2);
    EXPECT_EQ(json["violations"][0]["rule"], 41);

    // The same command with the counterpoint as the lower voice. The half rest that opens the line
    // counts as no fault.
    auto below = Exercise<CheckOptions>(2);
    below.below = true;
    below.soprano = kFuxBelow;
    const Reply fux = Ask(below, RunCheck);
    EXPECT_EQ(fux.status, kExitOk) << fux.out;
    EXPECT_EQ(fux.out, "valid: the counterpoint breaks no rule in force\n");
}

TEST(SpeciesCheckCommand, ReadsTheExportedFileAsTheTypedLine) {
    // The process id in the name keeps test programs that run at the same time from writing over
    // each other's file.
    const fs::path file =
        fs::temp_directory_path() / ("discant-species-" + std::to_string(::getpid()) + ".musicxml");
    auto exported = Exercise<ExportOptions>(2);
    exported.soprano = kFaulty;
    exported.output = file.string();
    const Reply wrote = Ask(exported, RunExport);
    // Export writes a line that breaks a rule and still reports success; judging it is left to
    // check. Without the file the rest of the test has no meaning, hence the assertion.
    ASSERT_EQ(wrote.status, kExitOk) << wrote.err;

    // Nothing but the path is set here, so the cantus, the counterpoint and the species all have
    // to come out of the score.
    CheckOptions options;
    options.file = file.string();
    const Reply read = Ask(options, RunCheck);
    fs::remove(file);
    EXPECT_EQ(read.status, kExitNo) << read.err;
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // output begins.
    EXPECT_EQ(read.out.rfind("Bar 4, beat 2: G4 against D4 is a dissonant fourth", 0), 0u)
        << read.out;
}

// One pass through the commands that need the species to answer: solve places the notes, count and
// hint measure what is left open, and explain names a rule that stands in the way.
TEST(SpeciesCommands, SolveCountHintAndExplainAnswerInTheSpecies) {
    auto solve = Exercise<SolveOptions>(3);
    solve.seed = 5;
    solve.json = true;
    const Reply solved = Ask(solve, RunSolve);
    ASSERT_EQ(solved.status, kExitOk) << solved.err;
    const auto piece = nlohmann::json::parse(solved.out);
    EXPECT_EQ(piece["species"], 3);
    EXPECT_EQ(piece["voices"][0]["role"], "counterpoint") << "the upper voice first";
    EXPECT_EQ(piece["voices"][0]["notes"].size(), 41u) << "four quarters a bar, a whole note last";

    const Reply count = Ask(Exercise<PieceOptions>(2), RunCount);
    EXPECT_EQ(count.status, kExitOk);
    // The count is too large to pin by hand, so only its order is tested; the conversion stops at
    // the newline after the digits.
    EXPECT_GT(std::stoll(count.out), 1000);

    auto hint = Exercise<HintOptions>(2);
    // Three full bars fill six of the 21 slots, so the next note to choose is the first half of
    // bar 4.
    hint.soprano = "A4 D5 | A4 B4 | C5 G4";
    hint.json = true;
    const auto hinted = nlohmann::json::parse(Ask(hint, RunHint).out);
    EXPECT_EQ(hinted["position"], 4);
    EXPECT_EQ(hinted["beat"], 1);
    EXPECT_NE(std::find(hinted["notes"].begin(), hinted["notes"].end(), "A4"),
              hinted["notes"].end());

    // This cantus falls by a leap from A4 to D4 at its end. No line can be finished over it in
    // third species, and explain names the cadence rule as one to lift.
    auto none = Exercise<PieceOptions>(3, "D4 F4 E4 A4 D4");
    const Reply explained = Ask(none, RunExplain);
    EXPECT_EQ(explained.status, kExitNo);
    EXPECT_NE(explained.out.find("Without rule 53 (the cadence): "), std::string::npos)
        << explained.out;
}

// Fux's figure 73, the syncopated line above the Dorian cantus.
constexpr const char* kFuxSyncopated =
    "r A4~ | A4 D5~ | D5 C5~ | C5 Bb4~ | Bb4 G4 | A4 C5~ | C5 F5~ | F5 E5~ | E5 D5~ | D5 C#5 | D5";

TEST(SpeciesLineText, FourthSpeciesTiesTheWeakHalfAndTheOthersRefuseATie) {
    const TypedLine fux = ParseSpeciesLine(kFuxSyncopated, 4, 11, false);
    ASSERT_EQ(fux.error, "");
    // A tied note takes a slot on each side of the barline: slot 1 is the weak half of bar 1, slot
    // 2 the strong half of bar 2, and both hold A4 (69).
    EXPECT_EQ(fux.line[1], 69);
    EXPECT_EQ(fux.line[2], 69);
    // A tie has three conditions here: the species writes ties, the note stands right before a
    // barline, and the next bar opens with the same pitch. Each text breaks one of them.
    const struct {
        int species;
        const char* text;
        const char* error;
    } refused[] = {
        {2, "A4~ A4 | D4/1", "'A4~' is tied: species 2 writes no ties"},
        {4, "r A4~ | B4 D5 | D5/1", "'B4' follows a tie: the tie holds the same note over"},
        {4, "r A4 | A4~ A4 | D5/1", "'A4~' is tied where no barline follows"},
    };
    for (const auto& r : refused)
        EXPECT_NE(ParseSpeciesLine(r.text, r.species, 3, false).error.find(r.error),
                  std::string::npos)
            << r.text;
}

TEST(SpeciesCommands, FourthSpeciesIsCheckedSolvedAndExplainedWithItsTies) {
    auto check = Exercise<CheckOptions>(4);
    check.soprano = kFuxSyncopated;
    EXPECT_EQ(Ask(check, RunCheck).status, kExitOk);
    // The suspension over F4 in bar 9 rises instead of falling.
    check.soprano =
        "r A4~ | A4 D5~ | D5 C5~ | C5 Bb4~ | Bb4 G4 | A4 C5~ | C5 F5~ | F5 E5~ | E5 F5 | D5 C#5 | "
        "D5";
    check.json = true;
    const Reply faulty = Ask(check, RunCheck);
    EXPECT_EQ(faulty.status, kExitNo);
    const auto report = nlohmann::json::parse(faulty.out);
    EXPECT_EQ(report["species"], 4);
    ASSERT_FALSE(report["violations"].empty());
    // The fault is placed on beat 1, where the tied E5 sounds a major seventh over F4 (76 - 65 =
    // 11), and not on beat 2, where the line moves up to F5. Further violations may follow this
    // one.
    EXPECT_EQ(report["violations"][0]["position"], 9);
    EXPECT_EQ(report["violations"][0]["beat"], 1);
    EXPECT_EQ(report["violations"][0]["rule"], 63);

    auto solve = Exercise<SolveOptions>(4);
    solve.seed = 2;
    solve.json = true;
    const Reply solved = Ask(solve, RunSolve);
    ASSERT_EQ(solved.status, kExitOk) << solved.err;
    // The declaration copies the array out of the parsed document, which is a temporary and ends
    // with this statement.
    const auto notes = nlohmann::json::parse(solved.out)["voices"][0]["notes"];
    int ties = 0;
    // Adding to i instead of subtracting from the size keeps an empty list from wrapping round.
    // The last note is left out because a tie needs a note after it.
    for (std::size_t i = 0; i + 1 < notes.size(); ++i) {
        if (!notes[i]["tie"].get<bool>()) continue;
        ++ties;
        EXPECT_EQ(notes[i]["pitch"], notes[i + 1]["pitch"]) << i;
    }
    // For comparison, kFuxSyncopated ties over eight of its ten barlines, breaking after bar 5 and
    // before the last bar.
    EXPECT_GE(ties, 7) << "the syncopation breaks in two bars at most";

    const Reply explained = Ask(Exercise<PieceOptions>(4, "D4 F4 E4 A4 D4"), RunExplain);
    EXPECT_EQ(explained.status, kExitNo);
    EXPECT_NE(explained.out.find("Without rule 72 (the cadence's suspension): "), std::string::npos)
        << explained.out;
}

// Fux's figure 82, the florid line above the Dorian cantus, each note with its length.
constexpr const char* kFuxFlorid =
    "r/2 A4/2~ | A4 D4 E4 F4 | G4 F4 E4 G4 | F4 D4 D5/2~ | D5 C5 Bb4 G4 | A4 B4 C5/2~ | C5/2 "
    "F5/2~ | F5 E5/8 D5/8 E5/2~ | E5 A4 D5/2~ | D5/2 C#5/2 | D5/1";

TEST(SpeciesLineText, FifthSpeciesTakesEachNotesLength) {
    const TypedLine fux = ParseSpeciesLine(kFuxFlorid, 5, 11, false);
    ASSERT_EQ(fux.error, "");
    // Fifth species is stored by quarters: a longer note fills its first cell and marks the others
    // as held. Ten bars of four cells and one closing cell make 41.
    ASSERT_EQ(fux.line.size(), 41u) << "four quarter cells a bar, one for the last";
    EXPECT_EQ(fux.line[1], kHoldSlot) << "the half rest";
    EXPECT_EQ(fux.line[4], kHoldSlot) << "A4 tied over the barline";
    // Cell 29 is bar 8, beat 2, since 7 x 4 + 1 = 29. The eighths E5 and D5 share that quarter, so
    // one slot carries both pitches.
    EXPECT_EQ(fux.line[29], EighthPair(76, 74));
    // Three bars must add up to 12 quarters as written, although the last bar takes only one cell.
    // The second text gives 4 + 4 + 2 = 10; the third gives 13. In the first, E4 is an eighth
    // followed by a quarter, so nothing completes its beat.
    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {"D4 E4/8 F4 G4 A4/8 | A4/1 | D4/1", "the eighth note at bar 1, beat 2 has no pair"},
        {"D4/2 E4/2 | F4/1 | D4/2", "fills 10 of the 12 quarters"},
        {"D4/2 E4/2 | F4/1 | D4/1 E4", "runs past the 3 bars"},
        {"D4/2 r/2 | F4/1 | D4/1", "the counterpoint rests at bar 1, beat 3"},
    };
    for (const auto& r : refused)
        EXPECT_NE(ParseSpeciesLine(r.text, 5, 3, false).error.find(r.error), std::string::npos)
            << r.text << ": " << ParseSpeciesLine(r.text, 5, 3, false).error;
}

TEST(SpeciesCommands, FifthSpeciesIsSolvedWithItsLengthsAndCheckedFromItsFile) {
    auto solve = Exercise<SolveOptions>(5);
    solve.seed = 9;
    solve.json = true;
    const Reply solved = Ask(solve, RunSolve);
    ASSERT_EQ(solved.status, kExitOk) << solved.err;
    double quarters = 0;
    const auto notes = nlohmann::json::parse(solved.out)["voices"][0]["notes"];
    for (const auto& note : notes) {
        const double length = note["length"].get<double>();
        // These lengths are exact in binary, so comparing doubles for equality is sound, and so is
        // the sum.
        EXPECT_TRUE(length == 0.5 || length == 1 || length == 2 || length == 4) << note.dump();
        quarters += length;
    }
    // Eleven bars hold 44 quarters. Rests are not listed among the notes, so a line that opens
    // with a half rest sums to 42.
    EXPECT_LE(quarters, 44);
    EXPECT_GE(quarters, 42) << "the counterpoint fills the bars, but for a half rest";

    const fs::path file =
        fs::temp_directory_path() / ("discant-florid-" + std::to_string(::getpid()) + ".musicxml");
    // The florid line puts the file to its hardest use: an opening rest, ties over barlines, and
    // halves, quarters and eighths mixed. A length or tie lost on the way would change the line
    // that check judges.
    auto exported = Exercise<ExportOptions>(5);
    exported.soprano = kFuxFlorid;
    exported.output = file.string();
    ASSERT_EQ(Ask(exported, RunExport).status, kExitOk);
    CheckOptions options;
    options.file = file.string();
    const Reply read = Ask(options, RunCheck);
    fs::remove(file);
    EXPECT_EQ(read.status, kExitOk) << read.out << read.err;
}

TEST(SpeciesCommands, ExportOfASolveWithoutALineSaysSoAndFails) {
    const fs::path file =
        fs::temp_directory_path() / ("discant-none-" + std::to_string(::getpid()) + ".musicxml");
    // Asking for a partial result makes no difference here: in each of the three species the
    // answer is the same sentence, on the output stream, with kExitNo.
    for (int species : {3, 4, 5}) {
        for (bool partial : {false, true}) {
            auto exported = Exercise<ExportOptions>(species, "D4 F4 E4 A4 D4");
            exported.solve = true;
            exported.partial = partial;
            exported.seed = 1;
            exported.output = file.string();
            const Reply wrote = Ask(exported, RunExport);
            EXPECT_EQ(wrote.status, kExitNo) << species << (partial ? " partial" : "");
            EXPECT_EQ(wrote.out, "No Solution Found\n");
        }
    }
    // Removing a path that does not exist is no error, so this works whether or not export created
    // the file.
    fs::remove(file);
}

TEST(SpeciesCommands, RefuseWhatTheRulebookOrSpeciesCannotDo) {
    auto classic = Exercise<PieceOptions>(2);
    classic.rulebook = "classic";
    // The mode is replaced along with the rulebook, so that the refusal met is the one about the
    // species and not one about the mode.
    classic.mode = "modal";
    const Reply refused = Ask(classic, RunCount);
    EXPECT_EQ(refused.status, kExitBadInput);
    EXPECT_NE(refused.err.find("the Classic rulebook has first species only"), std::string::npos);

    const Reply sixth = Ask(Exercise<PieceOptions>(6), RunCount);
    EXPECT_EQ(sixth.status, kExitBadInput);
    // The upper limit is left out of the expected text, so the wording holds if the range of
    // species grows; the 6 above would then have to change.
    EXPECT_NE(sixth.err.find("--species is 1 to "), std::string::npos);
}

// A named flat is judged and written as named, and read back so from the exported score: D flat
// over F is a minor sixth, where C sharp would be an augmented fifth.
TEST(SpeciesCheckCommand, ANamedFlatIsJudgedWrittenAndReadBackAsNamed) {
    const fs::path file =
        fs::temp_directory_path() / ("discant-flat-" + std::to_string(::getpid()) + ".musicxml");
    auto check = Exercise<CheckOptions>(2, "D4 F4 E4 D4");
    // Db5 and C#5 are both MIDI 73, eight semitones above F4 (65). Only the typed name tells a
    // minor sixth from an augmented fifth, so the name must survive parsing, export and reading
    // back.
    check.soprano = "A4 D5 | Db5 C5 | B4 A4 | D5";
    auto exported = Exercise<ExportOptions>(2, "D4 F4 E4 D4");
    exported.soprano = check.soprano;
    exported.output = file.string();
    ASSERT_EQ(Ask(exported, RunExport).status, kExitOk);
    CheckOptions fromFile;
    fromFile.file = file.string();
    // Both replies are made before the loop body first runs. The file must exist until then, and
    // is removed only after the loop.
    for (const Reply& reply : {Ask(check, RunCheck), Ask(fromFile, RunCheck)}) {
        EXPECT_NE(reply.out.find("Db5"), std::string::npos) << reply.out << reply.err;
        EXPECT_EQ(reply.out.find("C#5"), std::string::npos) << reply.out;
        EXPECT_EQ(reply.out.find("augmented fifth"), std::string::npos) << reply.out;
    }
    fs::remove(file);
}

// Without a counterpoint, check judges the cantus firmus by the rules for a cantus in any
// species; a solve that finds no line names the cantus's own faults after "No Solution Found".
TEST(SpeciesCommands, TheCantusItselfIsJudgedInEverySpecies) {
    const std::string leapToEnd = "Bar 5: the cantus ends by a leap, A4 to D4";
    for (int species : {2, 3, 4, 5}) {
        const Reply good = Ask(Exercise<CheckOptions>(species), RunCheck);
        EXPECT_EQ(good.status, kExitOk) << species << good.err;
        EXPECT_EQ(good.out, "valid: the cantus firmus breaks no rule for a cantus\n");
        const Reply bad = Ask(Exercise<CheckOptions>(species, "D4 F4 E4 A4 D4"), RunCheck);
        EXPECT_EQ(bad.status, kExitNo) << species << bad.err;
        // Only the start is compared, since other faults of the cantus may be listed after this
        // one.
        EXPECT_TRUE(bad.out.starts_with(leapToEnd)) << bad.out;
    }
    auto solve = Exercise<SolveOptions>(3, "D4 F4 E4 A4 D4");
    solve.seed = 1;
    const Reply none = Ask(solve, RunSolve);
    EXPECT_EQ(none.status, kExitNo);
    // The search spans the newline, so the cantus's fault has to follow the sentence directly and
    // in the same stream.
    EXPECT_NE(none.out.find("No Solution Found\n" + leapToEnd), std::string::npos) << none.out;
}

}  // namespace
}  // namespace discant::cli
