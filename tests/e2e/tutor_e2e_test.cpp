// The tutor loop in the running program, driven through the automation script: a cantus typed,
// a soprano written with typed notes and clicks on the score, checked, hinted, and a solve that
// counts the sopranos or explains why there is none. What the window says is what discant-cli
// says for the same cantus.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/script_run.h"
#include "tests/support/shell_output.h"

namespace discant::testing {
namespace {

// Fux's Dorian cantus and his soprano to it, which breaks none of the textbook's rules.
constexpr const char* kCantus = "D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4";
constexpr const char* kSoprano = "A4 A4 G4 A4 B4 C5 C5 B4 D5 C#5 D5";
const std::vector<int> kSopranoPitches{69, 69, 67, 69, 71, 72, 72, 71, 74, 73, 74};

// The cantus as typed in the note field: a bare letter is a note from A2 up to G3, "1" or "2"
// after it one or two octaves higher.
std::string TypedCantus() {
    std::string script;
    for (const char* note : {"D1", "F1", "E1", "D1", "G1", "F1", "A2", "G1", "F1", "E1", "D1"})
        script += "text ZELQ 128 " + std::string(note) + "\ncommand Add\n";
    return script;
}

// The first four soprano notes typed (A4 A4 G4 A4), the rest clicked on the score: position i
// at x = 40 i + 40, middle C at y 170 and 5 points a diatonic step; Shift sharpens C5.
constexpr const char* kFirstFourTyped = R"(
text ZELQ 128 A2
command Add
text ZELQ 128 A2
command Add
text ZELQ 128 G1
command Add
text ZELQ 128 A2
command Add
)";
constexpr const char* kLastSevenClicked = R"(
score 240 200
score 280 205
score 320 205
score 360 200
score 400 210
score 440 205 shift
score 480 210
)";

constexpr const char* kChooseTextbook = R"(
command Rule
value RULB 1 2
click RULE 100
)";

nlohmann::json Cli(const std::string& arguments) {
    const ShellRun run = RunShell("'" + std::string(DISCANT_CLI_PATH) + "' " + arguments +
                                  " --cantus '" + kCantus + "' --mode modal --json");
    EXPECT_LE(run.status, 1) << run.out;
    return nlohmann::json::parse(run.out, nullptr, false);
}

std::vector<int> Soprano(const nlohmann::json& state) {
    std::vector<int> pitches;
    for (int p = 1; p <= 11; ++p) pitches.push_back(state["note"][p][1]["pitch"]);
    return pitches;
}

std::vector<std::pair<int, nlohmann::json>> Faults(const nlohmann::json& check) {
    std::vector<std::pair<int, nlohmann::json>> faults;
    for (const auto& v : check["violations"]) faults.emplace_back(v["position"], v["rule"]);
    return faults;
}

// Under the Classic rules: the check follows the writing, a fault line chosen in the pane shows
// its bar, the hint finds nothing to finish with, and a solve that fails explains itself as
// discant-cli explain does.
TEST(TutorScript, ClassicChecksHintsAndExplains) {
    const ScriptRun run = RunScript(TypedCantus() +
                                    "value ZELQ 139 2\ncommand Chck\nstate empty.json\n" +
                                    kFirstFourTyped + R"(
state four.json
value ZELQ 142 2
state chosen.json
command Hint
state hint.json
)" + kLastSevenClicked + R"(
state written.json
command Conv
state failed.json
)");
    ASSERT_EQ(run.status, 0) << run.err;

    const auto empty = run.State("empty.json");
    EXPECT_EQ(empty["rulebook"], "classic");
    EXPECT_EQ(empty["entryVoice"], 2);
    EXPECT_EQ(empty["check"]["valid"], false);
    EXPECT_TRUE(empty["check"]["violations"].empty());
    EXPECT_EQ(empty["check"]["missing"], nlohmann::json({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // Checked as it was written: a minor third where rule 21 allows only major ones, a pattern
    // repeated.
    const auto four = run.State("four.json");
    EXPECT_EQ(Soprano(four), (std::vector<int>{69, 69, 67, 69, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Faults(four["check"]),
              (std::vector<std::pair<int, nlohmann::json>>{{3, 21}, {4, 4}}));
    EXPECT_EQ(four["check"]["violations"][0]["explanation"],
              "Bar 3: G4 over E4 is a minor third; the rules in force allow only major thirds "
              "(rule 21, Allow thirds)");
    EXPECT_EQ(four["check"]["missing"], nlohmann::json({5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(four["checkChosen"].is_null());
    EXPECT_EQ(run.State("chosen.json")["checkChosen"], 4);

    // No soprano at all under these rules: the hint says so at the first fault, and the pane's
    // choice went with the new text.
    const auto hint = run.State("hint.json");
    EXPECT_EQ(hint["hint"], (nlohmann::json{{"position", 3},
                                            {"notes", nlohmann::json::array()},
                                            {"completable", false},
                                            {"changeFrom", nullptr}}));
    EXPECT_TRUE(hint["checkChosen"].is_null());

    const auto written = run.State("written.json");
    EXPECT_EQ(Soprano(written), kSopranoPitches);
    EXPECT_EQ(written["beeps"], 0);
    const ShellRun cli = RunShell("'" + std::string(DISCANT_CLI_PATH) + "' check --cantus '" +
                                  kCantus + "' --soprano '" + kSoprano + "' --mode modal");
    std::string sentences;
    for (const auto& v : written["check"]["violations"])
        sentences += v["explanation"].get<std::string>() + "\n";
    EXPECT_EQ(sentences, cli.out) << "the window and discant-cli say the same";
    EXPECT_EQ(written["check"]["missing"], nlohmann::json::array());

    const auto failed = run.State("failed.json");
    EXPECT_EQ(failed["solutionFound"], 0);
    EXPECT_TRUE(failed["count"].is_null());
    EXPECT_EQ(failed["explanation"], Cli("explain"));
    EXPECT_EQ(failed["explanation"]["solvable"], false);
    EXPECT_FALSE(failed["explanation"]["relaxations"].empty());
}

// Under the Textbook rules Fux's soprano breaks nothing; a change after the check checks again;
// a solve counts the sopranos exactly as discant-cli count does.
TEST(TutorScript, TextbookFindsFuxCleanAndCounts) {
    const ScriptRun run = RunScript(TypedCantus() + kChooseTextbook + "value ZELQ 139 2\n" +
                                    kFirstFourTyped + kLastSevenClicked + R"(
command Chck
state clean.json
score 440 205
state removed.json
score 440 205 shift
state again.json
command Conv
state solved.json
)");
    ASSERT_EQ(run.status, 0) << run.err;

    const auto clean = run.State("clean.json");
    EXPECT_EQ(clean["rulebook"], "textbook");
    EXPECT_EQ(Soprano(clean), kSopranoPitches);
    EXPECT_EQ(clean["check"], (nlohmann::json{{"valid", true},
                                              {"violations", nlohmann::json::array()},
                                              {"missing", nlohmann::json::array()}}));
    EXPECT_EQ(clean["message"], "No broken rules");

    // A click on the C sharp takes it away; checked at once. Clicked back, it is clean again.
    const auto removed = run.State("removed.json");
    EXPECT_EQ(Soprano(removed)[9], 0);
    EXPECT_EQ(removed["check"]["valid"], false);
    EXPECT_EQ(removed["check"]["missing"], nlohmann::json({10}));
    const auto again = run.State("again.json");
    EXPECT_EQ(Soprano(again)[9], 73);
    EXPECT_EQ(again["check"]["valid"], true);

    const auto solved = run.State("solved.json");
    EXPECT_EQ(solved["solutionFound"], 1);
    EXPECT_EQ(solved["count"], Cli("count --rulebook textbook")["count"]);
    // Fewer than before the melodic bounds Fux meets (no note four times, at most half leaps)
    // were on by default.
    EXPECT_EQ(solved["count"], 7374);
    EXPECT_EQ(solved["message"], "One of 7374 sopranos under these rules");
    EXPECT_TRUE(solved["explanation"].is_null());
}

// A soprano the student writes after a failed solve (its partial soprano hidden) is the piece's
// own: it starts at bar 1 and the check sees only it; undo brings the hidden soprano back exactly,
// which Show Partial Results still draws; the written soprano is saved and opened with the piece.
TEST(TutorScript, AWrittenSopranoTakesThePlaceOfAFailedSolvesHiddenOne) {
    const ScriptRun run = RunScript(R"(
command Dor1
value ZELQ 139 2
text ZELQ 128 A2
command Add
state first.json
command Conv
state failed.json
text ZELQ 128 D2
command Add
state written.json
command undo
state undone.json
command wtch
state partial.json
command wtch
command redo
save written.discant
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<int> missingFrom2{2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const auto first = run.State("first.json");
    EXPECT_EQ(first["solutionFound"], 1) << "a written soprano is on the score";
    EXPECT_EQ(first["check"]["missing"], nlohmann::json(missingFrom2));

    // The solve answers; the check of the soprano it replaced is gone.
    const auto failed = run.State("failed.json");
    EXPECT_EQ(failed["solutionFound"], 0);
    EXPECT_EQ(failed["message"], "No Solution Found");
    EXPECT_TRUE(failed["check"].is_null());
    EXPECT_FALSE(failed["explanation"].is_null());
    const std::vector<int> hidden = Soprano(failed);
    ASSERT_NE(hidden[0], 0) << "the search left a partial soprano";

    const auto written = run.State("written.json");
    EXPECT_EQ(Soprano(written), (std::vector<int>{74, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(written["solutionFound"], 1);
    EXPECT_EQ(written["check"], (nlohmann::json{{"valid", false},
                                                {"violations", nlohmann::json::array()},
                                                {"missing", missingFrom2}}));
    EXPECT_EQ(written["beeps"], 1) << "the failed solve's only";

    // Undo: the piece as the solve left it, note for note; its soprano is not on the score, and
    // the check, done again, finds none.
    const auto undone = run.State("undone.json");
    EXPECT_EQ(undone["note"], failed["note"]);
    EXPECT_EQ(undone["solutionFound"], 0);
    EXPECT_TRUE(undone["check"]["violations"].empty());
    EXPECT_EQ(undone["check"]["missing"].size(), 11u);
    const auto partial = run.State("partial.json");
    std::vector<int> unreached;
    for (int p = 1; p <= 11; ++p)
        if (hidden[static_cast<std::size_t>(p - 1)] == 0) unreached.push_back(p);
    EXPECT_EQ(partial["check"]["missing"], nlohmann::json(unreached)) << "shown, it is checked";

    const ScriptRun reopened =
        RunScript("open \"" + run.File("written.discant").string() + "\"\nstate opened.json\n");
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    const auto opened = reopened.State("opened.json");
    EXPECT_EQ(Soprano(opened), Soprano(written));
    EXPECT_EQ(opened["solutionFound"], 1);
    EXPECT_EQ(opened["note"], written["note"]);
}

// Partial results switched off leave the failed search's soprano drawn; the first note the
// student writes takes it off the score, which then shows exactly what writing that note on the
// bare cantus shows.
TEST(TutorScript, AWrittenNoteTakesAPartialSopranoLeftDrawnOffTheScore) {
    const std::string writeD5 = "value ZELQ 139 2\ntext ZELQ 128 D2\ncommand Add\n";
    const std::string failedShownHidden =
        "command Dor1\ncommand Conv\ncommand wtch\ncommand wtch\n";
    const ScriptRun afterPartial =
        RunScript(failedShownHidden + writeD5 + "screenshot main score.png\n");
    const ScriptRun bare = RunScript("command Dor1\n" + writeD5 + "screenshot main score.png\n");
    ASSERT_EQ(afterPartial.status, 0) << afterPartial.err;
    ASSERT_EQ(bare.status, 0) << bare.err;
    const auto bytes = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string shown = bytes(afterPartial.File("score.png"));
    EXPECT_GT(shown.size(), 1000u);
    EXPECT_TRUE(shown == bytes(bare.File("score.png"))) << "the screenshots differ";
}

}  // namespace
}  // namespace discant::testing
