// The program's command line: a file to open at start, and the answers that need no display.

#include <gtest/gtest.h>

#include "tests/e2e/script_run.h"
#include "tests/support/shell_output.h"

namespace discant::testing {
namespace {

// The program with no display at all; standard error joins standard output.
ShellRun RunWithoutDisplay(const std::string& arguments) {
    return RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                    std::string(DISCANT_PATH) + "' " + arguments + " 2>&1");
}

TEST(LaunchCommandLine, HelpAndVersionNeedNoDisplay) {
    const ShellRun version = RunWithoutDisplay("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("discant ")) << version.out;
    EXPECT_EQ(version.out.find("no display"), std::string::npos) << version.out;

    const ShellRun help = RunWithoutDisplay("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("FILE"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;

    // Anything else still needs the display, and says so.
    const ShellRun plain = RunWithoutDisplay("");
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.out.find("no display"), std::string::npos) << plain.out;
}

TEST(LaunchCommandLine, AFileGivenAtStartOpensAsFileOpenWould) {
    const ScriptRun saved = RunScript(
        "command Ion3\ncommand Conv\nstate solved.json\n"
        "save piece.discant\n");
    ASSERT_EQ(saved.status, 0) << saved.err;
    const auto solved = saved.State("solved.json");
    ASSERT_EQ(solved["solutionFound"], 1) << "a soprano on the score, to be saved";

    ScriptOptions withFile;
    withFile.arguments = {saved.File("piece.discant").string()};
    const ScriptRun opened = RunScript("state opened.json\n", withFile);
    ASSERT_EQ(opened.status, 0) << opened.err;
    const auto state = opened.State("opened.json");
    EXPECT_EQ(state["note"], solved["note"]);
    EXPECT_EQ(state["solutionFound"], 1);
    EXPECT_EQ(state["beeps"], 0);

    // A file that is no composition is refused as File > Open refuses it; the program runs on.
    ScriptOptions withText;
    withText.arguments = {saved.File("script.txt").string()};
    const ScriptRun refused = RunScript("state refused.json\n", withText);
    ASSERT_EQ(refused.status, 0) << refused.err;
    const auto kept = refused.State("refused.json");
    EXPECT_EQ(kept["beeps"], 1);
    EXPECT_EQ(kept["playHead"], 1);
    EXPECT_TRUE(kept["message"].get<std::string>().starts_with("Not a Discant composition"))
        << kept["message"];
}

}  // namespace
}  // namespace discant::testing
