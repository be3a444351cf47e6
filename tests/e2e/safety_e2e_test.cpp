// The program against hostile scripts, settings files and output paths: it neither hangs nor
// destroys what it was pointed at, and refuses with exit 2 before anything runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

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
    // The program, offscreen, in the scratch folder, with its settings under config/; `limit`
    // comes first (a size limit).
    Run Discant(const std::string& args, const std::string& input = "notes.txt", int seconds = 60,
                const std::string& limit = "") const {
        const std::string command =
            "cd '" + dir.string() + "' && " + limit +
            " env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + dir.string() +
            "' XDG_CONFIG_HOME='" + (dir / "config").string() + "' timeout " +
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
        std::ofstream(dir / "state-fifo.txt") << "state fifo\n";
        std::ofstream(dir / "shot-fifo.txt") << "screenshot main link-to-fifo\n";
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
        // An empty path would run nothing and wait for ever; a second one is not silently taken.
        {"--script ''", "notes.txt", "--script: a script needs a path"},
        {"--audio-out= --script quit.txt", "notes.txt", "discant: --audio-out is given no value"},
        {"--audio-out '' --script quit.txt", "notes.txt", "--audio-out: the WAV file needs a path"},
        {"--script quit.txt --script quit.txt", "notes.txt",
         "discant: --script is given more than once; give it once"},
        // Help and the version are output like any other.
        {"--help >full", "notes.txt", "discant: cannot write the output"},
        {"--version >&-", "notes.txt", "discant: cannot write the output: Bad file descriptor"},
        // A script's outputs go where every file goes: never into a pipe, which would block.
        {"--script state-fifo.txt", "notes.txt",
         "discant: script line 1: cannot write 'fifo': it is a folder, a device or a pipe"},
        {"--script shot-fifo.txt", "notes.txt",
         "discant: script line 1: cannot write 'link-to-fifo': it is a folder, a device or a pipe"},
    };
    if (!nodes.haveDevice)
        std::erase_if(cases, [](const Case& c) { return c.args.ends_with(">full"); });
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

// A screenshot, a state dump or the sound of --audio-out that the disk cannot take whole (here a
// size limit, as a full disk would) fails the run with exit 2 and says why; the old file stays as
// it was and no partial or temporary file is left.
TEST_F(SafetyTest, OutputsThatCannotBeWrittenWholeFailTheRunAndLeaveNothing) {
    const std::string oldWav = std::string("RIFF\x24\0\0\0WAVE", 12) + "old sound";
    std::ofstream(dir / "old.png") << "old picture";
    std::ofstream(dir / "old.json") << "old state";
    std::ofstream(dir / "old.wav") << oldWav;
    std::ofstream(dir / "shot.txt") << "command Ion1\nscreenshot main old.png\n";
    std::ofstream(dir / "state.txt") << "command Ion1\nstate old.json\n";
    std::ofstream(dir / "play.txt") << "command Ion1\ncommand play\n";
    const struct {
        std::string args, message;
    } cases[] = {
        {"--script shot.txt",
         "discant: script line 2: cannot write 'old.png': the disk is full, or the file would be "
         "larger than allowed"},
        {"--script state.txt", "discant: script line 2: cannot write 'old.json': the disk is full"},
        {"--script play.txt --audio-out old.wav",
         "discant: --audio-out: cannot write all of 'old.wav'; an old file there is left as it "
         "was"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.args);
        // Four blocks of 512 bytes: the settings file fits, no picture, dump or sound does.
        const Run run = Discant(row.args, "notes.txt", 60, "ulimit -f 4;");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadAll(dir / "old.png"), "old picture");
    EXPECT_EQ(ReadAll(dir / "old.json"), "old state");
    EXPECT_EQ(ReadAll(dir / "old.wav"), oldWav);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".discant-")) << entry.path();
}

// Stopped (SIGTERM) while it writes --audio-out's sound, the program removes the file it was
// making; the old file stays, and the program still stops as the signal says.
TEST_F(SafetyTest, AStopDuringAudioOutLeavesNoTemporaryFile) {
    const std::string oldWav = std::string("RIFF\x24\0\0\0WAVE", 12) + "old sound";
    std::ofstream(dir / "old.wav") << oldWav;
    std::ofstream(dir / "long.txt") << "command Ion1\ncommand play\nwait 60000\n";
    auto unfinished = [this] {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().starts_with(".discant-")) return true;
        return false;
    };
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string home = "XDG_CONFIG_HOME=" + (dir / "config").string();
        const std::string runtime = "XDG_RUNTIME_DIR=" + dir.string();
        const char* environment[] = {"QT_QPA_PLATFORM=offscreen", home.c_str(), runtime.c_str(),
                                     nullptr};
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        const int messages = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (messages < 0 || ::dup2(messages, STDERR_FILENO) < 0) ::_exit(126);
        ::execle(DISCANT_PATH, "discant", "--script", "long.txt", "--audio-out", "old.wav",
                 static_cast<char*>(nullptr), environment);
        ::_exit(127);
    }
    for (int tries = 0; tries < 600 && !unfinished(); ++tries) ::usleep(50'000);
    EXPECT_TRUE(unfinished()) << "the sound file was being made";
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(unfinished());
    EXPECT_EQ(ReadAll(dir / "old.wav"), oldWav);
}

// Names are bytes: a name that is not UTF-8 is saved and opened under its own bytes, and the
// state dump shows it; a line number far outside the pane's is no line, not an overflow.
TEST_F(SafetyTest, HostileNamesAndNumbersInAScript) {
    std::ofstream(dir / "bytes.txt") << "command Ion1\nsave x\xff.discant\nopen x\xff.discant\n"
                                        "command Chck\nvalue ZELQ 142 -2147483648\n"
                                        "value ZELQ 142 2147483647\nstate s.json\n";
    const Run run = Discant("--script bytes.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "x\xff.discant"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x\xef\xbf\xbd.discant")) << "no other name";
    const auto state = nlohmann::json::parse(ReadAll(dir / "s.json"));
    EXPECT_EQ(state["filePath"], "x\xef\xbf\xbd.discant") << "shown with a replacement character";
    EXPECT_EQ(state["beeps"], 0);
    EXPECT_EQ(state["checkChosen"], nullptr);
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
