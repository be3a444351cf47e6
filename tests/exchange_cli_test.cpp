/*
 * Runs the export, import and show commands in the test process, capturing both output streams,
 * and at the end runs the built program through a shell to check its exit statuses. Each fixture
 * test works in a scratch folder of its own. Written scores are decoded back into a Piece, so
 * results are compared note by note and not as text. The tests of refused requests and unwritable
 * targets also look at the folder afterwards, because a request that fails must leave the files
 * around it as they were.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/exchange_commands.h"
#include "exchange/musicxml_reader.h"
#include "exchange/written_pitch.h"
#include "model/record_grid.h"
#include "storage/composition_file.h"
#include "tests/support/fux_examples.h"
#include "tests/support/scratch_nodes.h"

namespace discant::cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The two streams are kept apart so that a test can require a message on the right one: refusals
// are looked for in err, answers in out.
struct Outcome {
    int status;
    std::string out, err;
};

// Fresh streams for each call, so a message found in err belongs to this run and not to an earlier
// turn of the same loop.
Outcome Export(const ExportOptions& options) {
    std::ostringstream out, err;
    const int status = RunExport(options, out, err);
    return {status, out.str(), err.str()};
}

Outcome Import(const std::string& in, const std::string& output) {
    std::ostringstream out, err;
    const int status = RunImport(in, output, out, err);
    return {status, out.str(), err.str()};
}

// A file that cannot be opened gives an empty vector and no test failure, so callers must check
// the size or the content themselves.
Bytes FileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Fatal assertions need a function that returns void, so a refusal is recorded with ADD_FAILURE
// and the caller goes on with an empty Piece.
Piece DecodedFile(const fs::path& path) {
    auto decoded = DecodeMusicXml(FileBytes(path));
    if (const auto* refused = std::get_if<ExchangeRefusal>(&decoded)) {
        ADD_FAILURE() << path << ": " << refused->message;
        return {};
    }
    return std::get<Piece>(decoded);
}

// Notes sit at positions 1 to lengthOfPiece, so position 0 is skipped. A position without a note
// gives pitch 0: a cantus D3 F3 E3 D3 without a soprano gives 50, 53, 52, 50 for one voice and
// four zeros for the other.
std::vector<int> Pitches(const Piece& c, int voice) {
    std::vector<int> pitches;
    const Grid grid = GridOf(c);
    for (int p = 1; p <= c.lengthOfPiece; ++p)
        pitches.push_back(grid[static_cast<std::size_t>(p)][static_cast<std::size_t>(voice)].pitch);
    return pitches;
}

// A folder of its own for each test, removed afterwards.
class ExchangeCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test name together keep test programs that run side by side
        // out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("discant-exchange-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers come round again, so a folder left by an interrupted run may bear the
        // same name; its files would upset the listings.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // remove_all deletes symbolic links and pipes themselves and does not follow a link, so this
    // works after the tests that create them.
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The names in the folder: a failed write must leave no temporary file behind.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // The order in which a directory is read is unspecified; sorting lets the result be
        // compared with a written list.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

// The solve command gives the reference: with the same sample, mode and seed, the export must find
// the same soprano, whatever format it is written in.
TEST_F(ExchangeCommand, WritesEachFormatWithTheSopranoSolveFinds) {
    ExportOptions options;
    options.sample = "Ion1";
    options.mode = "major";
    options.seed = 2;
    options.solve = true;
    SolveOptions solve;
    // Assigns just the PieceOptions part of the request. The seed and the output form are then set
    // on the solve options directly, and the seed must equal the one given to the export or the
    // sopranos could differ.
    static_cast<PieceOptions&>(solve) = options;
    solve.seed = 2;
    solve.json = true;
    std::ostringstream solveOut, solveErr;
    ASSERT_EQ(RunSolve(solve, solveOut, solveErr), kExitOk);
    const auto solved = nlohmann::json::parse(solveOut.str());
    const std::vector<int> soprano = solved["soprano"].get<std::vector<int>>();

    // No format is set in this loop, so the ending of the name alone decides between plain and
    // compressed MusicXML.
    for (const char* name : {"ion1.musicxml", "ion1.xml", "ion1.mxl"}) {
        options.output = Path(name);
        const Outcome run = Export(options);
        ASSERT_EQ(run.status, kExitOk) << name << run.err;
        const Piece c = DecodedFile(options.output);
        EXPECT_EQ(Pitches(c, kSoprano), soprano) << name;
        EXPECT_EQ(Pitches(c, kCantus), solved["cantus"].get<std::vector<int>>()) << name;
        EXPECT_EQ(c.mode, kMajor) << name;
    }
    // The format said outright wins over the name, and MIDI goes by either.
    for (const auto& [format, name] : {std::pair{"midi", "ion1.bin"}, std::pair{"", "ion1.mid"}}) {
        options.format = format;
        options.output = Path(name);
        ASSERT_EQ(Export(options).status, kExitOk) << name;
        const Bytes midi = FileBytes(options.output);
        // A MIDI header chunk takes 14 bytes: a tag of 4, a length of 4 and 6 of data. The check
        // also guards the begin() + 4 below.
        ASSERT_GE(midi.size(), 14u);
        EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
    }
    // The list is exact, so a leftover temporary file would fail here. In sorted order
    // ion1.musicxml comes before ion1.mxl, since 'u' sorts before 'x'.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"ion1.bin", "ion1.mid", "ion1.musicxml",
                                                   "ion1.mxl", "ion1.xml"}));
}

TEST_F(ExchangeCommand, WritesATypedCantusWithOrWithoutItsSoprano) {
    ExportOptions options;
    options.cantus = "D3 F3 E3 D3";
    options.output = Path("typed.musicxml");
    ASSERT_EQ(Export(options).status, kExitOk);
    Piece c = DecodedFile(options.output);
    EXPECT_EQ(Pitches(c, kCantus), (std::vector<int>{50, 53, 52, 50}));
    // The absent soprano comes back as empty positions, one for each note of the cantus.
    EXPECT_EQ(Pitches(c, kSoprano), (std::vector<int>{0, 0, 0, 0}));

    // The same options and output name are used again, so this export must also replace the file
    // written above.
    options.soprano = "A3 A3 C#4 D4";
    ASSERT_EQ(Export(options).status, kExitOk);
    c = DecodedFile(options.output);
    EXPECT_EQ(Pitches(c, kSoprano), (std::vector<int>{57, 57, 61, 62}));
}

TEST_F(ExchangeCommand, WritesACompositionFileWithItsFlatsAndNoSolutionAsACantusAlone) {
    // A cantus typed with flats, saved by the program: F, B flat, A, G flat, F.
    Grid typed{};
    // F3, B flat 3, A3, G flat 3, F3. The first note makes the key F; G flat lies outside its
    // signature and so needs its alteration kept with the note.
    const WrittenPitch notes[] = {
        {'F', 0, 3}, {'B', -1, 3}, {'A', 0, 3}, {'G', -1, 3}, {'F', 0, 3}};
    for (std::size_t i = 0; i < std::size(notes); ++i)
        typed[i + 1][kCantus] = *RecordOf(notes[i], kCantus);
    // The 6 is one past the last of the five notes, which fill positions 1 to 5.
    const auto image = EncodeCompositionFile(6, typed);
    WriteBytes(Path("flats.discant"), image);

    ExportOptions options;
    options.file = Path("flats.discant");
    options.mode = "major";
    options.output = Path("flats.musicxml");
    ASSERT_EQ(Export(options).status, kExitOk);
    const Piece c = DecodedFile(options.output);
    EXPECT_EQ(c.mode, kMajor);
    // Whole records are compared and not only pitches, so a B flat that came back as A sharp would
    // fail.
    for (std::size_t p = 1; p <= 5; ++p) EXPECT_EQ(GridOf(c)[p][kCantus], typed[p][kCantus]) << p;
    const Bytes text = FileBytes(options.output);
    EXPECT_NE(std::string(text.begin(), text.end()).find("<fifths>-1</fifths>"), std::string::npos);

    // Importing the export gives the same composition file.
    ASSERT_EQ(Import(options.output, Path("again.discant")).status, kExitOk);
    // Equality byte for byte: the score in between must lose nothing that the composition file
    // holds.
    EXPECT_EQ(FileBytes(Path("again.discant")), Bytes(image.begin(), image.end()));

    // No soprano fits this one: the cantus is written alone, and the answer is "no".
    options.solve = true;
    options.seed = 1;
    options.output = Path("unsolved.musicxml");
    const Outcome run = Export(options);
    // A search without a result has a status of its own, apart from bad input, and its message
    // goes to the normal output. The file is still written.
    EXPECT_EQ(run.status, kExitNo);
    EXPECT_EQ(run.out, "No Solution Found\n");
    // The parentheses matter: (5, 0) makes five zeros, while braces would make the two elements 5
    // and 0.
    EXPECT_EQ(Pitches(DecodedFile(options.output), kSoprano), (std::vector<int>(5, 0)));
}

TEST_F(ExchangeCommand, RefusesBadRequestsAndLeavesNoFileBehind) {
    // A plain open for reading waits on a pipe until someone writes to it. The command has to
    // notice what kind of file this is first, or the test would hang.
    ASSERT_EQ(::mkfifo(Path("pipe.discant").c_str(), 0600), 0);
    fs::create_directories(Path("folder.musicxml"));
    // No request names this file. It stands by to show that refusals leave other files in the
    // folder alone.
    std::ofstream(Path("kept.mid")) << "older";
    // What each request gives: a sample or a cantus, a soprano, a file, a format and the output.
    struct Request {
        const char* what;
        std::string sample, cantus, soprano, file, format, output;
        bool solve;
        // A part of the expected message, so the words around it may change without breaking the
        // test.
        const char* says;
    };
    // Each row has one thing wrong. An unknown format is refused even when the output name ends in
    // .mid, so the name does not rescue it. In the last row x.discant does not exist, yet the
    // complaint must be about giving two sources, so that check has to come before the file is
    // read.
    const Request cases[] = {
        {"no format", "Ion1", "", "", "", "", Path("out.txt"), false, "say --format"},
        {"an unknown format", "Ion1", "", "", "", "wav", Path("o.mid"), false, "no format 'wav'"},
        {"an unknown format", "Ion1", "", "", "", "jpeg", Path("out.pdf"), false,
         "no format 'jpeg'"},
        {"a soprano too short", "", "D3 E3", "A3", "", "", Path("o.mid"), false,
         "the soprano has 1 notes"},
        {"a soprano and a solve", "", "D3", "A3", "", "", Path("o.mid"), true, "without --solve"},
        {"a missing file", "", "", "", Path("none.discant"), "", Path("o.mid"), false,
         "cannot read"},
        {"a pipe", "", "", "", Path("pipe.discant"), "", Path("o.mid"), false, "is not a file"},
        {"a folder", "", "", "", Path("folder.musicxml"), "", Path("o.mid"), false,
         "is not a file"},
        {"a missing folder", "Ion1", "", "", "", "", Path("no/such.mid"), false, "cannot write"},
        {"a folder in the way", "Ion1", "", "", "", "", Path("folder.musicxml"), false,
         "cannot write"},
        {"a cantus and a file", "Ion1", "", "", Path("x.discant"), "", Path("o.mid"), false,
         "give one of"},
    };
    for (const Request& c : cases) {
        ExportOptions options;
        options.sample = c.sample;
        options.cantus = c.cantus;
        options.soprano = c.soprano;
        options.file = c.file;
        options.format = c.format;
        options.output = c.output;
        options.solve = c.solve;
        const Outcome run = Export(options);
        EXPECT_EQ(run.status, kExitBadInput) << c.what;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
    }
    // What was set up before the loop and nothing more: no o.mid, no out file and no temporary
    // one.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"folder.musicxml", "kept.mid", "pipe.discant"}));
    EXPECT_EQ(FileBytes(Path("kept.mid")), (Bytes{'o', 'l', 'd', 'e', 'r'}));
}

TEST_F(ExchangeCommand, ImportsAScoreOrSaysWhyNot) {
    ExportOptions options;
    options.sample = "Dor2";
    options.solve = true;
    options.seed = 1;
    // The upper-case ending is deliberate: both the export and the import must recognise it
    // whatever its case.
    options.output = Path("dor2.MXL");
    ASSERT_EQ(Export(options).status, kExitOk);
    const Outcome run = Import(Path("dor2.MXL"), Path("dor2.discant"));
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_NE(run.out.find("key D Modal"), std::string::npos) << run.out;
    const Bytes saved = FileBytes(Path("dor2.discant"));
    auto decoded = DecodeCompositionFile(saved);
    ASSERT_TRUE(std::holds_alternative<Piece>(decoded));
    const Piece& contents = std::get<Piece>(decoded);
    const Piece exported = DecodedFile(Path("dor2.MXL"));
    EXPECT_EQ(contents.playHead, exported.playHead);
    EXPECT_EQ(GridOf(contents), GridOf(exported));

    // Sixteen notes in one bar, one more than a piece holds. The count is of notes and not of
    // bars, so a single bar is enough to exceed it.
    std::ofstream(Path("long.musicxml")) << "<score-partwise><part id='P1'><measure>"
                                         << std::string(16 * 1, ' ') <<
        [] {
            std::string notes;
            for (int i = 0; i < 16; ++i)
                notes += "<note><pitch><step>C</step><octave>4</octave></pitch></note>";
            return notes;
        }() << "</measure></part></score-partwise>";
    // dor2.discant exists and decodes as a composition file, so its refusal can rest on the name
    // alone.
    const struct {
        const char* what;
        std::string in;
        const char* says;
    } refusals[] = {
        {"16 notes", Path("long.musicxml"), "more than 15 notes"},
        {"not named as MusicXML", Path("dor2.discant"), "not named as MusicXML"},
        {"a missing file", Path("none.mxl"), "cannot read"},
    };
    for (const auto& c : refusals) {
        const Outcome refused = Import(c.in, Path("out.discant"));
        EXPECT_EQ(refused.status, kExitBadInput) << c.what;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << c.what << ": " << refused.err;
    }
    EXPECT_FALSE(fs::exists(Path("out.discant")));
}

// Fux's examples of every species, saved as MusicXML, come back from show with every onset,
// length, pitch, spelling and tie; imported into a score of Discant's they stay the same, and a
// composition file, which cannot hold them, is refused.
TEST_F(ExchangeCommand, ShowsEveryNoteOfAPieceOfAnySpecies) {
    for (const testing::FuxExample& example : testing::FuxExamples()) {
        SCOPED_TRACE("figure " + example.figure);
        const std::string path = Path("fig" + example.figure + ".musicxml");
        auto bytes = PieceFileBytes(example.piece, PieceFileFormat::MusicXml, {"Fux"});
        // std::get throws if the bytes were refused, which ends the test there instead of writing
        // an empty file.
        WriteBytes(path, std::get<Bytes>(bytes));
        // Importing to a name ending in .mxl writes a score again and not a composition file; the
        // name of the output decides.
        ASSERT_EQ(Import(path, Path("again.mxl")).status, kExitOk);
        for (const std::string& file : {path, Path("again.mxl")}) {
            std::ostringstream out, err;
            ASSERT_EQ(RunShow(file, true, out, err), kExitOk) << err.str();
            const nlohmann::json shown = nlohmann::json::parse(out.str());
            EXPECT_EQ(shown["species"], example.piece.species);
            EXPECT_EQ(shown["mode"], "Dorian");
            EXPECT_EQ(shown["cantusVoice"], example.piece.CounterpointBelow() ? "upper" : "lower");
            ASSERT_EQ(shown["voices"].size(), 2u);
            for (const nlohmann::json& voice : shown["voices"]) {
                // The voices are matched by their role, so their order in the JSON does not
                // matter. In the piece the cantus is voice 0 and the counterpoint voice 1.
                const VoiceNotes& notes = example.piece.voices[voice["role"] == "cantus" ? 0 : 1];
                ASSERT_EQ(voice["notes"].size(), notes.size());
                for (std::size_t i = 0; i < notes.size(); ++i) {
                    const nlohmann::json& note = voice["notes"][i];
                    // Onsets and lengths are stored in units half the size of those shown: a
                    // stored 3 appears as 1.5. Halves are exact in binary, so comparing doubles
                    // for equality is sound here.
                    EXPECT_EQ(note["onset"].get<double>() * 2, notes[i].onset) << i;
                    EXPECT_EQ(note["length"].get<double>() * 2, notes[i].length) << i;
                    EXPECT_EQ(note["pitch"], notes[i].pitch) << i;
                    EXPECT_EQ(note["name"], PitchText(WrittenPitchOf(notes[i]))) << i;
                    EXPECT_EQ(note["tie"], notes[i].tie) << i;
                }
            }
        }
        // The table gives each voice bar by bar, as the examples are written.
        std::ostringstream table, err;
        ASSERT_EQ(RunShow(path, false, table, err), kExitOk);
        // Examples of the first species are not compared with the table. For the others the added
        // newline makes the match reach the end of the row, so extra notes after the last bar
        // would fail.
        if (example.piece.species != 1) {
            for (const std::string& line : example.lines)
                EXPECT_NE(table.str().find(line + "\n"), std::string::npos) << table.str();
        }
        const Outcome refused = Import(path, Path("fig.discant"));
        EXPECT_EQ(refused.status, kExitBadInput);
        EXPECT_NE(refused.err.find("save it as MusicXML"), std::string::npos) << refused.err;
    }
    EXPECT_FALSE(fs::exists(Path("fig.discant")));
}

// Every output follows the program's rule for files: through a symbolic link to the regular file
// it leads to, and never over a device, a pipe or a folder, which stay as they were.
TEST_F(ExchangeCommand, WritesThroughALinkAndNeverOverADeviceOrAPipe) {
    const testing::ScratchNodes nodes(dir_);
    fs::create_directories(Path("folder"));
    // Everything an output must not replace: the special nodes created in the folder, and an
    // ordinary folder.
    std::vector<fs::path> refused = nodes.All();
    refused.push_back(Path("folder"));
    ExportOptions options;
    options.sample = "Ion1";
    options.output = Path("piece.musicxml");
    ASSERT_EQ(Export(options).status, kExitOk);  // a score to import

    // Changes the shared options in place. The sample stays Ion1, and the format is given
    // outright, so the targets below need no telling ending.
    const auto exportAs = [&](const char* format, const std::string& out) {
        options.format = format;
        options.output = out;
        return Export(options);
    };
    // What writes the file: an export in a data format, a picture export, an import.
    const struct {
        const char* extension;
        std::function<Outcome(const std::string&)> write;
    } writers[] = {
        {".mid", [&](const std::string& out) { return exportAs("midi", out); }},
        {".svg", [&](const std::string& out) { return exportAs("svg", out); }},
        {".discant", [&](const std::string& out) { return Import(Path("piece.musicxml"), out); }},
    };
    for (const auto& writer : writers) {
        const std::string real = Path(std::string("real") + writer.extension);
        const std::string link = Path(std::string("link") + writer.extension);
        std::ofstream(real) << "older";
        fs::create_symlink(real, link);
        const Outcome linked = writer.write(link);
        EXPECT_EQ(linked.status, kExitOk) << writer.extension << linked.err;
        EXPECT_TRUE(fs::is_symlink(link)) << writer.extension;
        // The old content "older" is 5 bytes long, so a larger file shows that the new content
        // went through the link. Had the link itself been replaced, the real file would still have
        // 5 bytes.
        EXPECT_GT(fs::file_size(real), 5u) << writer.extension << ": the file the link leads to";

        for (const fs::path& target : refused) {
            const Outcome run = writer.write(target.string());
            EXPECT_EQ(run.status, kExitBadInput) << writer.extension << " over " << target;
            // The target "folder" has no ending at all, yet the complaint must be about the kind
            // of target and not about its name.
            EXPECT_NE(run.err.find("not a regular file"), std::string::npos)
                << writer.extension << " over " << target << ": " << run.err;
        }
    }
    EXPECT_TRUE(nodes.Untouched());
    EXPECT_TRUE(fs::is_empty(Path("folder")));
    // No temporary file is left behind.
    const std::vector<std::string> listing = Listing();
    EXPECT_TRUE(std::ranges::none_of(listing, [](const std::string& name) {
        return name[0] == '.';
    })) << ::testing::PrintToString(listing);
}

TEST(ExchangeCommandLine, AnswersWithTheUsualExitStatuses) {
    // Gives the exit status of the shell command, or -1 if the shell was ended by a signal, which
    // matches none of the expected values. Output is thrown away because only the status counts
    // here.
    const auto status = [](const std::string& args) {
        const std::string command = std::string(DISCANT_CLI_PATH) + " " + args + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // This test has no fixture, so it builds its own name in the temporary folder and removes the
    // file at the end.
    const std::string out =
        (fs::temp_directory_path() / ("discant-exchange-" + std::to_string(::getpid()) + ".mid"))
            .string();
    EXPECT_EQ(status("export --sample Ion1 -o " + out), 0);
    // Dor1 has no solution under the default rules with this seed, so the status is 1 for "no" and
    // not 2 for a bad request.
    EXPECT_EQ(status("export --sample Dor1 --solve --seed 1 --tempo 90 -o " + out), 1);
    EXPECT_EQ(status("export --sample Ion1"), 2);
    // Here and in the last import the output is a bare name in the current folder. Both are
    // refused, so nothing is written there.
    EXPECT_EQ(status("export --sample Ion1 -o x.jpeg"), 2);
    EXPECT_EQ(status("import"), 2);
    // The input exists at this point, since the exports above wrote it, but its name ends in .mid
    // and the import refuses it.
    EXPECT_EQ(status("import " + out + " -o x.discant"), 2);
    fs::remove(out);
}

}  // namespace
}  // namespace discant::cli
