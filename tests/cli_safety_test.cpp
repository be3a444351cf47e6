// discant-cli against hostile paths and numbers: nothing it reads or writes destroys a file or
// hangs, and its exit status never reports a failure as a success.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "cli/commands.h"
#include "model/spelling.h"
#include "storage/composition_file.h"
#include "tests/support/scratch_nodes.h"

namespace discant::cli {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A scratch folder holding a composition, a text, an old WAV file and the special nodes.
class CliSafety : public ::testing::Test {
  protected:
    CliSafety() : nodes_(Fresh(dir)) {
        WritePiece("piece.discant", {{50, 0}, {53, 0}});
        std::ofstream(dir / "notes.txt") << "my notes";
        std::ofstream(dir / "old.wav") << std::string("RIFF\x24\0\0\0WAVE", 12) << "old sound";
    }
    ~CliSafety() override { std::filesystem::remove_all(dir); }

    static const std::filesystem::path& Fresh(const std::filesystem::path& folder) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }
    // A composition file of cantus and soprano pitches (0: none) from position 1.
    void WritePiece(const std::string& name, std::vector<std::pair<int, int>> notes) const {
        Grid grid{};
        for (std::size_t p = 1; p <= notes.size(); ++p) {
            for (const auto& [voice, pitch] : {std::pair{kCantus, notes[p - 1].first},
                                               std::pair{kSoprano, notes[p - 1].second}}) {
                if (pitch == 0) continue;
                SpellRecord(grid[p][static_cast<std::size_t>(voice)], pitch);
                grid[p][static_cast<std::size_t>(voice)].voice = voice;
            }
        }
        const CompositionFileImage image =
            EncodeCompositionFile(static_cast<std::int16_t>(notes.size() + 1), grid);
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::ssize(image));
    }

    struct Run {
        int status;
        std::string err;
    };
    // discant-cli with `args` in the scratch folder, through the shell; `limit` comes first.
    Run Cli(const std::string& args, const std::string& limit = "") const {
        const std::string command = "cd '" + dir.string() + "' && " + limit + " timeout 20 " +
                                    DISCANT_CLI_PATH + " " + args + " 2>stderr.txt";
        const int raw = std::system(("(" + command + ") >/dev/null").c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir / "stderr.txt")};
    }

    // Every file of the folder but the error log, with its content.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "stderr.txt")
                files[name] = ReadAll(entry.path());
        }
        return files;
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("discant-cli-safety-" + std::to_string(::getpid()));
    testing::ScratchNodes nodes_;
};

// Each refused at once with exit 2 and its reason, every file and node left as it was.
TEST_F(CliSafety, RefusesWhatWouldHangDestroyOrLieWithExitTwo) {
    const struct {
        std::string args, limit, message;
    } cases[] = {
        {"samples >full", "", "cannot write the output"},
        {"solve --sample Ion1 --seed 2 >full", "", "cannot write the output"},
        {"render --sample Ion2 --wav - >full", "", "cannot"},
        {"show fifo", "", "'fifo' is not a regular file"},
        {"show link-to-fifo", "", "'link-to-fifo' is not a regular file"},
        {"render fifo --wav out.wav", "", "'fifo' is not a regular file"},
        {"show .", "", "'.' is a folder, not a composition file"},
        {"render piece.discant --wav piece.discant", "", "is the composition read"},
        {"render --sample Ion2 --wav notes.txt", "", "'notes.txt' is not a WAV file"},
        {"render --sample Ion2 --wav full", "", "'full' is not a regular file"},
        {"render --sample Ion2 --wav link-to-full", "", "'link-to-full' is not a regular file"},
        {"render --sample Ion2 --wav fifo", "", "'fifo' is not a regular file"},
        // The old file stays until the new one is whole.
        {"render --sample Ion2 --wav old.wav", "ulimit -f 200;", "cannot write all of 'old.wav'"},
        {"solve --sample Ion1 --seed ''", "", "a seed is a whole number"},
        {"render --sample Ion1 --seed '' --solve --wav out.wav", "", "a seed is a whole number"},
        {"solve --sample Ion1 --count 0", "", "--count says how many times to solve: 1 or more"},
        {"solve --sample Ion1 --count 1000001", "", "--count 1000001 is more than 1000000 solves"},
        {"solve --cantus '60 128'", "",
         "discant-cli: '128' is not a note (use MIDI numbers or names like C4, F#3, Bb4)\n"},
    };
    const auto before = Files();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.args);
        const Run run = Cli(row.args, row.limit);
        EXPECT_EQ(run.status, kExitBadInput) << run.err;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        EXPECT_EQ(Files(), before) << "a file changed, appeared or was left half-written";
        EXPECT_TRUE(nodes_.Untouched());
    }
}

TEST_F(CliSafety, AWavFileIsWrittenOverOnlyWhole) {
    EXPECT_EQ(Cli("render --sample Ion2 --wav old.wav").status, kExitOk);
    EXPECT_GT(std::filesystem::file_size(dir / "old.wav"), 100'000u);
    std::filesystem::create_symlink(dir / "old.wav", dir / "link.wav");
    EXPECT_EQ(Cli("render --sample Ion1 --wav link.wav").status, kExitOk);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.wav")) << "the link leads to the new file";
    std::ofstream(dir / "empty.wav");
    EXPECT_EQ(Cli("render --sample Ion2 --wav empty.wav").status, kExitOk) << "nothing is lost";
}

// Settings that would give no sound or a silently changed one are refused before any file is
// made; the edges of each range are taken.
TEST_F(CliSafety, RenderRefusesSettingsOutsideTheirRanges) {
    const struct {
        const char* what;
        std::int32_t PlaybackSettings::*field;
        std::int32_t value;
        const char* message;  // empty: taken
    } cases[] = {
        {"velocity", &PlaybackSettings::velocity, -1, "--velocity -1 is outside 0 to 127"},
        {"velocity", &PlaybackSettings::velocity, 128, "--velocity 128 is outside 0 to 127"},
        {"instrument", &PlaybackSettings::instrument, 0, "--instrument 0 is outside 1 to 128"},
        {"instrument", &PlaybackSettings::instrument, 129, "--instrument 129 is outside 1 to 128"},
        {"tempo", &PlaybackSettings::tempo, 0, "--tempo 0 is outside 1 to 3600"},
        {"tempo", &PlaybackSettings::tempo, 3601, "--tempo 3601 is outside 1 to 3600"},
        {"transpose", &PlaybackSettings::transpose, 9,
         "--transpose 9 moves the soprano's A4 outside the MIDI range (0 to 127)"},
        {"transpose", &PlaybackSettings::transpose, -6,
         "--transpose -6 moves the soprano's A4 outside the MIDI range (0 to 127)"},
        {"velocity", &PlaybackSettings::velocity, 127, ""},
        {"instrument", &PlaybackSettings::instrument, 128, ""},
        {"tempo", &PlaybackSettings::tempo, 3600, ""},
        {"transpose", &PlaybackSettings::transpose, 4, ""},
    };
    WritePiece("solved.discant", {{50, 69}});  // A4 over D3
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.what) + " " + std::to_string(row.value));
        RenderOptions options;
        options.file = (dir / "solved.discant").string();
        options.wav = (dir / "out.wav").string();
        options.settings.*row.field = row.value;
        std::ostringstream out, err;
        const int status = RunRender(options, out, err);
        if (*row.message == '\0') {
            EXPECT_EQ(status, kExitOk) << err.str();
        } else {
            EXPECT_EQ(status, kExitBadInput);
            EXPECT_EQ(err.str(), "discant-cli: " + std::string(row.message) + "\n");
            EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
        }
        std::filesystem::remove(dir / "out.wav");
    }
}

}  // namespace
}  // namespace discant::cli
