// File > Import MusicXML in the real program: a score that discant-cli exported comes back as the
// same notes, at start (`discant FILE`) or through the script's `open`, and a score it cannot take
// is turned down with the piece left as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/script_run.h"
#include "tests/support/shell_output.h"

namespace discant::testing {
namespace {

ShellRun Cli(const std::string& arguments) {
    return RunShell("'" + std::string(DISCANT_CLI_PATH) + "' " + arguments + " 2>&1");
}

// The pitches of one voice at positions 1..length of a state dump.
std::vector<int> Pitches(const nlohmann::json& state, int voice) {
    std::vector<int> pitches;
    for (int p = 1; p <= state["lengthOfPiece"].get<int>(); ++p)
        pitches.push_back(state["note"][static_cast<std::size_t>(p)][voice]["pitch"].get<int>());
    return pitches;
}

// A folder of its own for the scores of each test, removed afterwards.
class MusicXmlImport : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("discant-import-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(MusicXmlImport, TakesTheNotesAndTheModeOfAnExportedScore) {
    const std::string piece = "--sample Aeo2 --mode minor --seed 2";
    const ShellRun solved = Cli("solve " + piece + " --json");
    ASSERT_EQ(solved.status, 0) << solved.out;
    const auto expected = nlohmann::json::parse(solved.out);
    for (const char* name : {"aeo2.musicxml", "aeo2.mxl"}) {
        const ShellRun exported = Cli("export " + piece + " --solve -o '" + File(name) + "'");
        ASSERT_EQ(exported.status, 0) << exported.out;
    }

    // At start, as a desktop would open it.
    ScriptOptions atStart;
    atStart.arguments = {File("aeo2.mxl")};
    const ScriptRun started = RunScript("state started.json\n", atStart);
    ASSERT_EQ(started.status, 0) << started.err;
    const auto state = started.State("started.json");
    EXPECT_EQ(Pitches(state, 0), expected["cantus"].get<std::vector<int>>());
    EXPECT_EQ(Pitches(state, 1), expected["soprano"].get<std::vector<int>>());
    EXPECT_EQ(state["playHead"], state["lengthOfPiece"].get<int>() + 1);
    EXPECT_EQ(state["solutionFound"], 1);
    EXPECT_EQ(state["keyModeNumber"], 1) << "minor";
    EXPECT_EQ(state["beeps"], 0);

    // Through the script, then solved again: the solve keeps the score's mode, since the pop-up
    // shows it.
    const ScriptRun opened = RunScript("open \"" + File("aeo2.musicxml") +
                                       "\"\nstate opened.json\ncommand Conv\nstate solved.json\n");
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.State("opened.json")["note"], state["note"]);
    const auto again = opened.State("solved.json");
    EXPECT_EQ(again["solutionFound"], 1);
    EXPECT_EQ(again["keyModeNumber"], 1) << "minor";
}

TEST_F(MusicXmlImport, AScoreItCannotTakeLeavesThePieceAsItWas) {
    // Two notes at once: a chord.
    std::ofstream(File("chord.musicxml"))
        << "<score-partwise><part-list><score-part id='P1'><part-name>Cantus</part-name>"
           "</score-part></part-list><part id='P1'><measure number='1'>"
           "<note><pitch><step>C</step><octave>4</octave></pitch></note>"
           "<note><chord/><pitch><step>E</step><octave>4</octave></pitch></note>"
           "</measure></part></score-partwise>";

    const ScriptRun run = RunScript("command Dor1\nstate before.json\nopen \"" +
                                    File("chord.musicxml") + "\"\nstate after.json\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto before = run.State("before.json");
    const auto after = run.State("after.json");
    EXPECT_EQ(after["beeps"], before["beeps"].get<int>() + 1);
    EXPECT_EQ(after["message"],
              "The part \"Cantus\", bar 1 has a chord; Discant takes one note at a time in each "
              "part.");
    for (const char* kept : {"note", "playHead", "lengthOfPiece", "keyModeNumber"})
        EXPECT_EQ(after[kept], before[kept]) << kept;
}

}  // namespace
}  // namespace discant::testing
