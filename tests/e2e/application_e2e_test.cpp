// The program as a person uses it: typed notes, refusals, samples, solving, reset, hiding and
// bringing back the main window, driven through its automation script.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/script_run.h"

namespace discant::testing {
namespace {

// Reads voice 0 at positions 1 to count; index 0 of the note array is not a position of the piece.
std::vector<int> Cantus(const nlohmann::json& state, int count) {
    std::vector<int> pitches;
    for (int p = 1; p <= count; ++p) pitches.push_back(state["note"][p][0]["pitch"]);
    return pitches;
}

// Voice 1 of a position holds the soprano, beside the cantus in voice 0.
int Soprano(const nlohmann::json& state, int position) {
    return state["note"][position][1]["pitch"];
}

TEST(ApplicationScript, TypingDeletingAndOctaveMovesEditTheCantus) {
    // Notes go in both through the Add command and through a click on control 130. Key 8 is the
    // backspace character and deletes like Del.
    const ScriptRun run = RunScript(R"(
text ZELQ 128 D
command Add
text ZELQ 128 f#1
click ZELQ 130
text ZELQ 128 Bb
command Add
command Oct+
state typed.json
command Del
key 8
state deleted.json
text ZELQ 128 H
command Add
command Oct-
command Oct-
state refused.json
)");
    // A script that stops early may not have written its state files, so the test ends here
    // instead of reading them.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto typed = run.State("typed.json");
    // D enters as 50 and f#1 as 66. Bb enters as 46 and Oct+ lifts it by 12 to 58; the earlier
    // notes stay put, so the octave move touches the last note alone.
    EXPECT_EQ(Cantus(typed, 3), (std::vector<int>{50, 66, 58}));
    EXPECT_EQ(typed["note"][3][0]["name"], "B");
    EXPECT_EQ(typed["note"][3][0]["accidental"], 2) << "an octave move keeps the flat";
    // The play head stands one past the last note: three notes put it at 4.
    EXPECT_EQ(typed["playHead"], 4);
    EXPECT_EQ(typed["entryText"], "");
    EXPECT_EQ(typed["beeps"], 0);

    const auto deleted = run.State("deleted.json");
    // Del and key 8 take away one note apiece, from 4 to 2. The records themselves are not wiped,
    // which the next check relies on.
    EXPECT_EQ(deleted["playHead"], 2);
    EXPECT_EQ(deleted["note"][3][0]["pitch"], 58) << "a deleted record keeps its data";

    const auto refused = run.State("refused.json");
    // The single beep belongs to the refused text. The second Oct- also changes nothing, but does
    // so silently.
    EXPECT_EQ(refused["beeps"], 1) << "H is no note";
    EXPECT_EQ(refused["entryText"], "H") << "a refused text stays in the field";
    EXPECT_EQ(refused["playHead"], 2);
    // The remaining D goes from 50 to 38 with the first Oct-, and the second leaves it there.
    EXPECT_EQ(refused["note"][1][0]["pitch"], 38)
        << "D3 goes down once; below 46 Oct- does nothing";
}

TEST(ApplicationScript, SamplesSolveAndReset) {
    const ScriptRun run = RunScript(R"(
command Ion1
value ZELQ 138 1
command Conv
state solved.json
screenshot main solved.png
command Dor1
value ZELQ 138 3
command Conv
state failed.json
command RSET
state reset.json
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto solved = run.State("solved.json");
    EXPECT_EQ(solved["solutionFound"], 1);
    EXPECT_EQ(solved["lengthOfPiece"], 12);
    EXPECT_EQ(solved["playHead"], 13);
    EXPECT_EQ(solved["keyModeNumber"], 0);
    // The soprano may meet the cantus in unison but may not go below it.
    for (int p = 1; p <= 12; ++p)
        EXPECT_GE(Soprano(solved, p), solved["note"][p][0]["pitch"].get<int>()) << p;
    // The size only shows that a picture of some substance was written; its content is not
    // compared.
    EXPECT_TRUE(std::filesystem::file_size(run.File("solved.png")) > 1000);

    const auto failed = run.State("failed.json");
    EXPECT_EQ(failed["solutionFound"], 0);
    EXPECT_EQ(failed["message"], "No Solution Found");
    EXPECT_EQ(failed["beeps"], 1);
    // The failed search still leaves the new sample loaded: 11 notes instead of the 12 of the
    // solved piece.
    EXPECT_EQ(failed["lengthOfPiece"], 11);

    const auto reset = run.State("reset.json");
    EXPECT_EQ(reset["playHead"], 1);
    EXPECT_EQ(reset["lengthOfPiece"], 11) << "a reset keeps the length of the last piece";
    // Unlike a deletion, a reset wipes the note data.
    EXPECT_EQ(reset["note"][1][0]["pitch"], 0);
    EXPECT_EQ(reset["message"], "");
}

// Runs the program twice from scratch, so equality has to come from the seed and not from state
// left in one process. The whole note array is compared, both voices included.
TEST(ApplicationScript, TheSameSeedGivesTheSameSoprano) {
    const std::string script = "command Ion1\nvalue ZELQ 138 1\ncommand Conv\nstate s.json\n";
    ScriptOptions options;
    options.seed = 42;
    const auto first = RunScript(script, options).State("s.json");
    const auto second = RunScript(script, options).State("s.json");
    EXPECT_EQ(first["note"], second["note"]);
}

TEST(ApplicationScript, HidingTheMainWindowAndBringingItBack) {
    // Keys are given as character codes: 119 is w, 27 is Escape and 87 is W.
    const ScriptRun run = RunScript(R"(
command Ion3
key 119
state hidden.json
command Aeo1
state still.json
command app Main
state back.json
key 27
key 87
state keys.json
)");
    ASSERT_EQ(run.status, 0) << run.err;
    // The main window is the only one: hiding it would leave nothing to bring it back from.
    const auto hidden = run.State("hidden.json");
    EXPECT_TRUE(hidden["windows"]["MainWindow"]);
    // The refused w beeps once. The count runs on through the script, so the later check for 1
    // also shows that nothing after it beeped.
    EXPECT_EQ(hidden["beeps"], 1);
    EXPECT_EQ(run.State("still.json")["lengthOfPiece"], 10)
        << "a sample loads while the window is shown";
    EXPECT_TRUE(run.State("back.json")["windows"]["MainWindow"]);
    EXPECT_EQ(run.State("keys.json")["beeps"], 1) << "Escape and W are not refusals";
}

TEST(ApplicationScript, MalformedOrImpossibleLinesStopWithStatusTwo) {
    const ScriptRun bad = RunScript("command Ion1\nclik ZELQ 128\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("script line 2: unknown action 'clik'"), std::string::npos) << bad.err;

    const ScriptRun missing = RunScript("command Ion1\nclick ZELQ 999\nstate never.json\n");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("script line 2: no visible control ZELQ 999"), std::string::npos)
        << missing.err;
    // A failing line ends the script, so the state command after it is not carried out.
    EXPECT_FALSE(std::filesystem::exists(missing.File("never.json")));

    // An output file that can't be written stops the script with the same status as a bad line.
    const ScriptRun unreadable = RunScript("state /nonexistent/folder/s.json\n");
    EXPECT_EQ(unreadable.status, 2);
}

}  // namespace
}  // namespace discant::testing
