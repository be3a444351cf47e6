// discant-cli starts light: the sound and drawing libraries belong to its helper programs.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/helper_process.h"
#include "tests/support/shell_output.h"

namespace discant::cli {
namespace {

// Each test runs ldd on a built program and searches the text it prints for library names, so it
// sees what the dynamic loader would bring in, indirect dependencies included. The command must
// show neither sound nor toolkit libraries, the drawing helper no sound, and the render helper
// must show fluidsynth.
std::string Output(const std::string& command) {
    return testing::RunShell(command).out;
}

TEST(CliLibraries, TheCommandLoadsNoSoundOrToolkit) {
    const std::string libraries = Output("ldd '" + std::string(DISCANT_CLI_PATH) + "'");
    // Empty output from a failed ldd would hold none of the names below and pass, so a library
    // that must be there is looked for first.
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* heavy : {"fluidsynth", "SDL", "pulse", "jack", "Qt6", "X11", "sndfile"})
        EXPECT_EQ(libraries.find(heavy), std::string::npos) << heavy << " in\n" << libraries;
}

// Pictures of the score need the toolkit, never the sound.
TEST(CliLibraries, TheDrawingHelperLoadsNoSound) {
    const auto helper = FindHelper(kDrawHelper);
    if (!helper) GTEST_SKIP() << "built without the program";
    const std::string libraries = Output("ldd '" + *helper + "'");
    EXPECT_NE(libraries.find("libQt6Gui"), std::string::npos) << libraries;
    for (const char* sound : {"fluidsynth", "SDL", "pulse", "jack", "sndfile"})
        EXPECT_EQ(libraries.find(sound), std::string::npos) << sound << " in\n" << libraries;
}

TEST(CliLibraries, TheRenderHelperIsFoundAndCarriesTheSound) {
    const auto helper = FindHelper(kRenderHelper);
    ASSERT_TRUE(helper);
    EXPECT_NE(Output("ldd '" + *helper + "'").find("libfluidsynth"), std::string::npos);

    EXPECT_FALSE(FindHelper("discant-no-such-helper"));
    std::ostringstream err;
    // The same unknown name that FindHelper answers with an empty result becomes an exit status
    // and a message here.
    EXPECT_EQ(RunHelper("discant-no-such-helper", HelperRequest{}, err), kExitBadInput);
    EXPECT_TRUE(err.str().starts_with("discant-cli: cannot run discant-no-such-helper"))
        << err.str();
}

}  // namespace
}  // namespace discant::cli
