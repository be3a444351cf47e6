// The program against hostile scripts, settings files and output paths: it neither hangs nor
// destroys what it was pointed at, and refuses with exit 2 before anything runs.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/scratch_nodes.h"

namespace discant::testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SafetyTest : public ::testing::Test {
  protected:
    SafetyTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config" / "Discant");
        std::filesystem::create_directories(dir / "folder");
        std::ofstream(dir / "notes.txt") << "my notes";
        std::ofstream(dir / "quit.txt") << "quit\n";
        // A device that reads as endless zeros, as /dev/zero does.
        haveZero = ::mknod((dir / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    }
    ~SafetyTest() override { std::filesystem::remove_all(dir); }

    struct Run {
        int status;
        std::string err;
    };
    // The program, offscreen, in the scratch folder, with its settings under config/.
    Run Discant(const std::string& args, const std::string& input = "notes.txt",
                int seconds = 60) const {
        const std::string command =
            "cd '" + dir.string() + "' && env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" +
            dir.string() + "' XDG_CONFIG_HOME='" + (dir / "config").string() + "' timeout " +
            std::to_string(seconds) + " " + DISCANT_PATH + " " + args + " 2>stderr.txt <" + input;
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir / "stderr.txt")};
    }

    std::filesystem::path Settings() const { return dir / "config" / "Discant" / "Discant.ini"; }

    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("discant-e2e-safety-" + std::to_string(::getpid()));
    bool haveZero = false;
};

TEST_F(SafetyTest, ScriptsAndOutputsThatCannotBeRunAreRefusedBeforeAnything) {
    const ScratchNodes nodes(dir);
    {
        std::ofstream big(dir / "big.txt");
        big.seekp(16 * 1024 * 1024);
        big << '\n';
        std::ofstream(dir / "lines.txt") << std::string(1'000'001, '\n');
        std::ofstream(dir / "dialog.txt") << "command Ion1\ncommand open\n";
        std::ofstream(dir / "empty.wav");  // an empty script, by its name a WAV file
    }
    struct Case {
        std::string args, input, message;
    };
    std::vector<Case> cases = {
        {"--script fifo", "notes.txt", "discant: the script 'fifo' is not a regular file"},
        {"--script folder", "notes.txt", "discant: the script 'folder' is a folder"},
        {"--script big.txt", "notes.txt", "discant: the script is longer than 16777216 bytes"},
        {"--script lines.txt", "notes.txt", "discant: the script has more than 1000000 lines"},
        {"--script dialog.txt", "notes.txt",
         "discant: script line 2: command open asks for a file in a dialog; a script names the "
         "file: open FILE"},
        {"--script quit.txt --audio-out notes.txt", "notes.txt",
         "discant: --audio-out: 'notes.txt' is not a WAV file; it is left as it is"},
        {"--script quit.txt --audio-out quit.txt", "notes.txt", "is not a WAV file"},
        {"--script empty.wav --audio-out empty.wav", "notes.txt",
         "discant: --audio-out: it is the script"},
        {"--script quit.txt --audio-out link-to-fifo", "notes.txt",
         "'link-to-fifo' is not a regular file"},
    };
    if (haveZero) {
        cases.push_back({"--script zero", "notes.txt", "the script 'zero' is not a regular file"});
        cases.push_back(
            {"--script -", "zero", "discant: the script is longer than 16777216 bytes"});
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(row.args + " <" + row.input);
        const Run run = Discant(row.args, row.input);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
    EXPECT_TRUE(nodes.Untouched());
    EXPECT_EQ(ReadAll(dir / "notes.txt"), "my notes");
    EXPECT_EQ(ReadAll(dir / "quit.txt"), "quit\n");
}

// Offscreen nobody can close the program: at the end of its script it quits, unless told to stay.
TEST_F(SafetyTest, TheProgramQuitsAtTheEndOfItsScriptUnlessToldToStay) {
    std::ofstream(dir / "empty.txt");
    std::ofstream(dir / "no-quit.txt") << "command Ion1\ncommand Conv\n";
    EXPECT_EQ(Discant("--script empty.txt").status, 0);
    EXPECT_EQ(Discant("--script no-quit.txt").status, 0);
    EXPECT_EQ(Discant("--script - ", "no-quit.txt").status, 0);
    EXPECT_EQ(Discant("--script no-quit.txt --stay", "notes.txt", 4).status, 124)
        << "still running when timeout stopped it";
}

// The settings file is read and written back at every start, but only when it is a regular
// file: a FIFO would block the start, and the write-back would replace a device with a file.
TEST_F(SafetyTest, ASettingsFileThatIsNotAFileIsLeftAlone) {
    const ScratchNodes nodes(dir);
    for (const char* node : {"fifo", "link-to-fifo", "link-to-full", "folder"}) {
        if (!std::filesystem::exists(std::filesystem::symlink_status(dir / node))) continue;
        SCOPED_TRACE(node);
        std::filesystem::remove(Settings());
        std::filesystem::create_symlink(dir / node, Settings());
        const Run run = Discant("--script quit.txt");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("the settings last for this run only"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_symlink(Settings()));
    }
    EXPECT_TRUE(nodes.Untouched());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));

    // Through a link to a regular file, that file holds the settings.
    std::filesystem::remove(Settings());
    std::ofstream(dir / "kept.ini") << "[General]\nTEMPO=100\n";
    std::filesystem::create_symlink(dir / "kept.ini", Settings());
    EXPECT_EQ(Discant("--script quit.txt").status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(Settings()));
    const std::string kept = ReadAll(dir / "kept.ini");
    EXPECT_NE(kept.find("TEMPO=100"), std::string::npos) << kept;
    EXPECT_NE(kept.find("VELOCITY=80"), std::string::npos) << kept;
}

}  // namespace
}  // namespace discant::testing
