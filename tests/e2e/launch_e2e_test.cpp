// The program's command line: a file to open at start, and the answers that need no display.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "tests/e2e/script_run.h"

namespace discant::testing {
namespace {

struct Ran {
    int status = -1;
    std::string out;
};

// The program with no display at all, its standard output gathered.
Ran RunWithoutDisplay(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(DISCANT_PATH) + "' " + arguments + " 2>&1";
    Ran ran;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return ran;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) ran.out += buffer.data();
    const int status = pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(LaunchCommandLine, HelpAndVersionNeedNoDisplay) {
    const Ran version = RunWithoutDisplay("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("discant ")) << version.out;
    EXPECT_EQ(version.out.find("no display"), std::string::npos) << version.out;

    const Ran help = RunWithoutDisplay("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("FILE"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;

    // Anything else still needs the display, and says so.
    const Ran plain = RunWithoutDisplay("");
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.out.find("no display"), std::string::npos) << plain.out;
}

TEST(LaunchCommandLine, AFileGivenAtStartOpensAsFileOpenWould) {
    const ScriptRun saved = RunScript(
        "command Ion2\ncommand Conv\nstate solved.json\n"
        "save piece.discant\n");
    ASSERT_EQ(saved.status, 0) << saved.err;
    const auto solved = saved.State("solved.json");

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
    EXPECT_TRUE(kept["message"].get<std::string>().starts_with("Can't open")) << kept["message"];
}

}  // namespace
}  // namespace discant::testing
