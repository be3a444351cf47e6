// discant-cli against hostile paths and numbers: nothing it reads or writes destroys a file or
// hangs, and its exit status never reports a failure as a success.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "cli/commands.h"
#include "cli/exchange_commands.h"
#include "model/spelling.h"
#include "storage/composition_file.h"
#include "tests/support/scratch_nodes.h"

namespace discant::cli {
namespace {

// Runs the built command through the shell in a scratch folder that holds real files, links and
// special nodes, then compares exit status, error text and folder contents with what is expected.
// The fixture builds that folder afresh for each test and removes it afterwards; Cli runs one
// command there and Files takes a snapshot, so a refusal can be shown to have changed nothing. The
// last test calls the render and export functions directly instead, since it varies settings
// rather than paths.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A scratch folder holding a composition, a text, an old WAV file and the special nodes.
class CliSafety : public ::testing::Test {
  protected:
    // Fresh empties and creates the folder and hands the same path back, so it can run inside the
    // initialiser and the folder exists before the nodes are made in it.
    CliSafety() : nodes_(Fresh(dir)) {
        WritePiece("piece.discant", {{50, 0}, {53, 0}});
        std::ofstream(dir / "notes.txt") << "my notes";
        // The length is given because the header holds zero bytes: without it the string would end
        // after the fifth character. The file comes to 12 + 9 = 21 bytes, enough of a WAV header
        // to be recognised as one.
        std::ofstream(dir / "old.wav") << std::string("RIFF\x24\0\0\0WAVE", 12) << "old sound";
    }
    ~CliSafety() override { std::filesystem::remove_all(dir); }

    // Clearing first matters because a run that died may have left a folder under the same process
    // number. It is static, so it uses no member of the fixture, which is still being built when
    // it is called.
    static const std::filesystem::path& Fresh(const std::filesystem::path& folder) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }
    // A composition file of cantus and soprano pitches (0: none) from position 1.
    void WritePiece(const std::string& name, std::vector<std::pair<int, int>> notes) const {
        // The grid starts zeroed, and notes fill it from index 1, so notes[0] goes to grid[1]. A
        // voice with pitch 0 is skipped and its record stays all zero. For example {50, 69} writes
        // a cantus of 50 and a soprano of 69 at position 1, while {50, 0} writes the cantus alone.
        Grid grid{};
        for (std::size_t p = 1; p <= notes.size(); ++p) {
            for (const auto& [voice, pitch] : {std::pair{kCantus, notes[p - 1].first},
                                               std::pair{kSoprano, notes[p - 1].second}}) {
                if (pitch == 0) continue;
                SpellRecord(grid[p][static_cast<std::size_t>(voice)], pitch);
                grid[p][static_cast<std::size_t>(voice)].voice = voice;
            }
        }
        // The length passed is one more than the number of notes: two notes give 3.
        const CompositionFileImage image =
            EncodeCompositionFile(static_cast<std::int16_t>(notes.size() + 1), grid);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a command can read it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::ssize(image));
    }

    struct Run {
        int status;
        std::string err;
    };
    // discant-cli with `args` in the scratch folder, through the shell; `limit` comes first.
    Run Cli(const std::string& args, const std::string& limit = "") const {
        // The limit precedes timeout, so a ulimit in it also binds the command that timeout
        // starts. A command still running after 20 seconds is stopped and timeout returns 124,
        // which no test expects, so a hang shows up as a failure. The folder is entered first,
        // which lets the arguments and stderr.txt use plain relative names.
        const std::string command = "cd '" + dir.string() + "' && " + limit + " timeout 20 " +
                                    DISCANT_CLI_PATH + " " + args + " 2>stderr.txt";
        // The parentheses keep the outer /dev/null a mere default: a redirection inside args, such
        // as >full or >&-, is applied later and closer to the command, so it wins.
        const int raw = std::system(("(" + command + ") >/dev/null").c_str());
        // A shell that did not exit normally yields -1, which equals none of the expected
        // statuses.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir / "stderr.txt")};
    }

    // Every file of the folder but the error log, with its content.
    std::map<std::string, std::string> Files() const {
        // The regular-file test follows links, so a link to a regular file is listed with its
        // target's content. It also keeps pipes and devices from being opened, where a read could
        // block for ever. The error log is left out because every run rewrites it.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "stderr.txt")
                files[name] = ReadAll(entry.path());
        }
        return files;
    }

    // This must stay declared before nodes_: members are initialised in declaration order, and
    // nodes_ is built from this path. The process number keeps test processes running at the same
    // time out of each other's folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("discant-cli-safety-" + std::to_string(::getpid()));
    testing::ScratchNodes nodes_;
};

// Each refused at once with exit 2 and its reason, every file and node left as it was.
TEST_F(CliSafety, RefusesWhatWouldHangDestroyOrLieWithExitTwo) {
    // Here args is shell text and may carry its own redirection; limit is shell text run before
    // the command, where ulimit -f caps the size of a written file so that a write fails partway;
    // message need only occur somewhere in the error output.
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
        // Help and the version are output like any other.
        {"--help >full", "", "discant-cli: cannot write the output: No space left on device"},
        {"--version >full", "", "discant-cli: cannot write the output"},
        {"solve --help >full", "", "cannot write the output: No space left on device"},
        {"--version >&-", "", "cannot write the output: Bad file descriptor"},
        {"samples >&-", "", "cannot write the output: Bad file descriptor"},
        // Neither command writes over the file it reads, through a link either.
        {"import score.musicxml -o score.musicxml", "",
         "'score.musicxml' is the file read; it is left as it is"},
        {"import score.musicxml -o link-to-score", "", "'link-to-score' is the file read"},
        {"export piece.discant --format musicxml -o piece.discant", "",
         "'piece.discant' is the file read"},
        {"export piece.discant --format png -o piece.discant", "",
         "'piece.discant' is the file read"},
        {"export score.musicxml --format mxl -o link-to-score", "", "is the file read"},
        // A picture goes where every file goes, and never half-written over an old one.
        {"export --sample Ion2 --format svg -o link-to-fifo", "",
         "cannot write 'link-to-fifo': it is a folder, a device or a pipe, not a regular file"},
        {"export --sample Ion2 --format png -o full", "", "not a regular file"},
        {"export --sample Ion1 -o old.pdf", "ulimit -f 2;",
         "cannot write 'old.pdf': File too large"},
        {"export --sample Ion1 -o old.svg", "ulimit -f 2;",
         "cannot write 'old.svg': File too large"},
    };
    // The score, the link to it and the old pictures have to exist before the snapshot below, or
    // they would count as files that appeared. The score is exported by the command itself, so the
    // import rows read a file it really writes.
    ASSERT_EQ(Cli("export piece.discant -o score.musicxml").status, kExitOk);
    std::filesystem::create_symlink(dir / "score.musicxml", dir / "link-to-score");
    std::ofstream(dir / "old.pdf") << "the old picture";
    std::ofstream(dir / "old.svg") << "the old drawing";
    const auto before = Files();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.args);
        const Run run = Cli(row.args, row.limit);
        EXPECT_EQ(run.status, kExitBadInput) << run.err;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        // Comparing whole maps catches a changed, a new and a missing file alike, temporary files
        // included. The map leaves out the special nodes, so these are checked separately.
        EXPECT_EQ(Files(), before) << "a file changed, appeared or was left half-written";
        EXPECT_TRUE(nodes_.Untouched());
    }
}

// A name is bytes: one that is not UTF-8 is written as given by every command that writes, never
// turned into another name or a crash. "-" is standard output for every one of them.
TEST_F(CliSafety, OutputNamesAreBytesAndADashIsStandardOutput) {
    ASSERT_EQ(Cli("export piece.discant -o score.musicxml").status, kExitOk);
    // The shell's printf makes the byte 0xFF, which is no UTF-8.
    const std::string bad = "\"$(printf 'bad\\377')\"";
    // The name is a quoted command substitution, so the shell puts the raw byte into the argument.
    // The import at the end reads the score exported above.
    const std::string commands[] = {
        "export --sample Ion1 --solve --seed 1 -o " + bad + ".png",
        "export --sample Ion1 --solve --seed 1 -o " + bad + ".svg",
        "export --sample Ion1 --solve --seed 1 -o " + bad + ".pdf",
        "export --sample Ion1 --solve --seed 1 -o " + bad + ".mid",
        "export piece.discant --title " + bad + " -o " + bad + ".musicxml",
        "render --sample Ion1 --wav " + bad + ".wav",
        "import score.musicxml -o " + bad + ".discant",
    };
    for (const std::string& command : commands) {
        const Run run = Cli(command);
        EXPECT_EQ(run.status, kExitOk) << command << ": " << run.err;
    }
    for (const char* extension :
         {".png", ".svg", ".pdf", ".mid", ".musicxml", ".wav", ".discant"}) {
        // Octal 377 in the shell's printf and hexadecimal ff here are the same byte, 255, so this
        // is exactly the name the command was given. ReadAll returns an empty string for a file
        // that cannot be opened, so a name altered on the way fails the check below.
        const std::filesystem::path path = dir / ("bad\xff" + std::string(extension));
        EXPECT_FALSE(ReadAll(path).empty()) << extension;
    }

    // The seed is the same within each export pair, so both runs solve to the same soprano and
    // their bytes can be compared.
    const struct {
        std::string toFile, toOutput;
    } same[] = {
        {"export --sample Ion1 --solve --seed 3 -o file.musicxml",
         "export --sample Ion1 --solve --seed 3 --format musicxml -o - >out.musicxml"},
        {"export --sample Ion1 --solve --seed 3 -o file.png",
         "export --sample Ion1 --solve --seed 3 --format png -o - >out.png"},
        {"import score.musicxml -o file.discant", "import score.musicxml -o - >out.discant"},
    };
    for (const auto& row : same) {
        SCOPED_TRACE(row.toOutput);
        // Both runs must succeed before the comparison, because two missing files would both read
        // as empty and count as equal.
        ASSERT_EQ(Cli(row.toFile).status, kExitOk);
        const Run run = Cli(row.toOutput);
        ASSERT_EQ(run.status, kExitOk) << run.err;
        // The whole command line is treated as a path. This works while it has no slash and its
        // last dot is the one in the file name: "import score.musicxml -o file.discant" gives
        // ".discant".
        const std::string extension = std::filesystem::path(row.toFile).extension().string();
        EXPECT_EQ(ReadAll(dir / ("out" + extension)), ReadAll(dir / ("file" + extension)));
        EXPECT_FALSE(std::filesystem::exists(dir / "-")) << "no file named -";
    }
}

TEST_F(CliSafety, AWavFileIsWrittenOverOnlyWhole) {
    EXPECT_EQ(Cli("render --sample Ion2 --wav old.wav").status, kExitOk);
    // The old file was 21 bytes, so this size can only come from newly written sound.
    EXPECT_GT(std::filesystem::file_size(dir / "old.wav"), 100'000u);
    std::filesystem::create_symlink(dir / "old.wav", dir / "link.wav");
    EXPECT_EQ(Cli("render --sample Ion1 --wav link.wav").status, kExitOk);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.wav")) << "the link leads to the new file";
    // An existing file of no bytes has no WAV header, yet it is accepted, unlike notes.txt, whose
    // text would be destroyed.
    std::ofstream(dir / "empty.wav");
    EXPECT_EQ(Cli("render --sample Ion2 --wav empty.wav").status, kExitOk) << "nothing is lost";
}

// Settings that would give no sound or a silently changed one are refused before any file is
// made, by render and the MIDI export alike, in the same words; the edges of each range are taken.
TEST_F(CliSafety, RenderAndTheMidiExportRefuseSettingsOutsideTheirRanges) {
    // The pointer to member lets one table drive four different settings: each row changes a
    // single field and the others keep their defaults.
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
        {"tempo", &PlaybackSettings::tempo, 100000, "--tempo 100000 is outside 1 to 3600"},
        {"velocity", &PlaybackSettings::velocity, 999, "--velocity 999 is outside 0 to 127"},
        {"instrument", &PlaybackSettings::instrument, 999, "--instrument 999 is outside 1 to 128"},
        {"transpose", &PlaybackSettings::transpose, 2147483647,
         "--transpose 2147483647 moves the soprano's A4 outside the MIDI range (0 to 127)"},
    };
    // The transpose rows count octaves of 12 semitones from A4, which is 69. A value of 4 gives 69
    // + 48 = 117 and is taken; 9 gives 177 and -6 gives -3, both outside 0 to 127. The row with
    // 2147483647 would overflow 32 bits if multiplied by 12, and must still be refused with the
    // same sentence.
    WritePiece("solved.discant", {{50, 69}});  // A4 over D3
    const std::string file = (dir / "solved.discant").string();
    const std::filesystem::path written = dir / "out";
    // Both commands are wrapped in one signature, settings in and exit status out, so every row
    // runs against each. They are called in this process, outside the scratch folder, which is why
    // the paths are absolute.
    const std::function<int(const PlaybackSettings&, std::ostream&)> commands[] = {
        [&](const PlaybackSettings& settings, std::ostream& err) {
            RenderOptions options;
            options.file = file;
            options.wav = written.string();
            options.settings = settings;
            std::ostringstream out;
            return RunRender(options, out, err);
        },
        [&](const PlaybackSettings& settings, std::ostream& err) {
            ExportOptions options;
            options.file = file;
            options.format = "midi";
            options.output = written.string();
            options.settings = settings;
            std::ostringstream out;
            return RunExport(options, out, err);
        },
    };
    for (const auto& command : commands) {
        for (const auto& row : cases) {
            SCOPED_TRACE(std::string(row.what) + " " + std::to_string(row.value));
            PlaybackSettings settings;
            settings.*row.field = row.value;
            std::ostringstream err;
            const int status = command(settings, err);
            if (*row.message == '\0') {
                EXPECT_EQ(status, kExitOk) << err.str();
            } else {
                EXPECT_EQ(status, kExitBadInput);
                // The whole error text is compared, not a part of it, which holds render and
                // export to identical wording and to a single line.
                EXPECT_EQ(err.str(), "discant-cli: " + std::string(row.message) + "\n");
                EXPECT_FALSE(std::filesystem::exists(written));
            }
            // Accepted rows leave a file behind, and without this removal the next refused row
            // would find it and fail. Removing a file that does not exist is no error, so refused
            // rows pass through here too.
            std::filesystem::remove(written);
        }
    }
}

}  // namespace
}  // namespace discant::cli
