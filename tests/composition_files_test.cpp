// The "open" and "save" commands on a recording toolkit whose dialogs answer with paths in a
// scratch folder, and whose writes reach the disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/composition_files.h"
#include "editing/counterpoint_place.h"
#include "editing/note_stepping.h"
#include "editing/piece_changes.h"
#include "engine/rules.h"
#include "storage/composition_file.h"
#include "storage/samples.h"
#include "tests/support/scratch_nodes.h"
#include "tests/support/started_app.h"
#include "view/score_layout.h"

namespace discant {
namespace {

using testing::Mark;
using testing::StartedApp;

std::filesystem::path ScratchFolder() {
    static int made = 0;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("discant-files-" + std::to_string(::getpid()) + "-" + test->name() + "-" +
                      std::to_string(made++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

// The whole notes drawn on the main window since its log was last cleared.
int NotesDrawn(testing::RecordingWindow& main) {
    return static_cast<int>(std::ranges::count_if(main.canvas.marks, [](const Mark& mark) {
        return mark.kind == Mark::Kind::Text && mark.text == WHOLE_NOTE_CHR && mark.color == kBlack;
    }));
}

// Everything a refused file must leave alone: the whole piece.
using Snapshot = Piece;

class CompositionFilesTest : public ::testing::Test {
  protected:
    ~CompositionFilesTest() override { std::filesystem::remove_all(dir); }

    // Saves `from` through the Save As dialog and opens the file in a freshly started program.
    void SaveAndOpenElsewhere(StartedApp& from, StartedApp& to, const std::string& name) {
        from.toolkit.saveAnswer = (dir / name).string();
        EXPECT_EQ(from.toolkit.ChooseMenuItem("sava"), noErr);
        to.toolkit.openAnswer = (dir / name).string();
        to.toolkit.ClearLogs();
        EXPECT_EQ(to.toolkit.ChooseMenuItem("open"), noErr);
        EXPECT_EQ(to.toolkit.DrawingFaults(), 0);
    }

    std::filesystem::path dir = ScratchFolder();
};

TEST_F(CompositionFilesTest, SaveThenOpenGivesBackTheSameGridByteForByte) {
    StartedApp solved;
    solved.toolkit.ChooseMenuItem("Ion1");
    solved.toolkit.SendCommand(&solved.Main(), {"Conv"});
    ASSERT_TRUE(solved.app.piece.counterpointShown);
    const Piece& c = solved.app.piece;

    StartedApp opened;
    SaveAndOpenElsewhere(solved, opened, "piece.discant");
    const auto bytes = ReadBytes(dir / "piece.discant");
    const CompositionFileImage expected = EncodeCompositionFile(13, GridOf(c));
    EXPECT_TRUE(std::ranges::equal(bytes, expected)) << "count 13, then the grid";

    const Piece& back = opened.app.piece;
    EXPECT_EQ(GridOf(back), GridOf(c)) << "every record, names rebuilt";
    EXPECT_EQ(back.playHead, 13);
    EXPECT_EQ(back.lengthOfPiece, 12);
    EXPECT_TRUE(back.counterpointShown);
    EXPECT_EQ(NotesDrawn(opened.Main()), 24) << "both voices";
    EXPECT_TRUE(opened.toolkit.beeps.empty());

    // Again and again: the file does not change.
    opened.toolkit.saveAnswer = (dir / "again.discant").string();
    opened.toolkit.ChooseMenuItem("sava");
    EXPECT_EQ(ReadBytes(dir / "again.discant"), bytes);
}

// Save asks only for a piece without a file and then writes in place; Save As always asks, and
// the piece takes the new file.
TEST_F(CompositionFilesTest, SaveWritesInPlaceOnceThePieceHasAFile) {
    StartedApp s;
    s.Type("D");
    s.toolkit.saveAnswer = (dir / "first.discant").string();
    s.toolkit.ChooseMenuItem("save");
    EXPECT_EQ(ReadBytes(dir / "first.discant")[0], 2) << "asked, and written there";

    s.Type("E");
    s.toolkit.saveAnswer = (dir / "asked.discant").string();
    s.toolkit.ChooseMenuItem("save");
    EXPECT_EQ(ReadBytes(dir / "first.discant")[0], 3) << "written in place";
    EXPECT_FALSE(std::filesystem::exists(dir / "asked.discant")) << "no dialog";
    EXPECT_EQ(s.app.filePath, (dir / "first.discant").string());

    s.toolkit.ChooseMenuItem("sava");
    EXPECT_EQ(ReadBytes(dir / "asked.discant"), ReadBytes(dir / "first.discant"));
    EXPECT_EQ(s.app.filePath, (dir / "asked.discant").string());
    EXPECT_TRUE(s.toolkit.beeps.empty());
}

struct EdgeCase {
    const char* name;
    std::function<void(StartedApp&)> make;
    int count;
    int notesDrawn;
};

TEST_F(CompositionFilesTest, TheCountIsTheEntryPositionWhenSaved) {
    const auto type = [](StartedApp& s, std::initializer_list<const char*> notes) {
        for (const char* note : notes) s.Type(note);
    };
    const EdgeCase cases[] = {
        {"empty composition", [](StartedApp&) {}, 1, 0},
        {"typed after an older solve, a flat among them",
         [&](StartedApp& s) {
             s.toolkit.ChooseMenuItem("Ion1");
             s.toolkit.SendCommand(&s.Main(), {"Conv"});
             s.toolkit.SendCommand(&s.Main(), {"RSET"});
             type(s, {"D", "Bb", "A"});
         },
         4, 3},
        {"the last of four typed notes deleted",
         [&](StartedApp& s) {
             type(s, {"D", "F", "E", "G"});
             s.toolkit.SendCommand(&s.Main(), {"Del "});
         },
         4, 3},
    };
    for (const EdgeCase& edge : cases) {
        SCOPED_TRACE(edge.name);
        StartedApp from, to;
        edge.make(from);
        const std::string file = std::string(edge.name).substr(0, 5) + ".discant";
        SaveAndOpenElsewhere(from, to, file);
        const auto bytes = ReadBytes(dir / file);
        ASSERT_EQ(bytes.size(), kCompositionFileSize);
        EXPECT_EQ(bytes[0] | (bytes[1] << 8), edge.count);
        const Piece& c = to.app.piece;
        EXPECT_EQ(c.playHead, edge.count);
        EXPECT_EQ(c.lengthOfPiece, edge.count - 1);
        EXPECT_TRUE(c.counterpointShown);
        // The piece's records come back; what lies from the count on is not read.
        const Grid written = GridOf(from.app.piece), read = GridOf(c);
        for (std::size_t p = 0; p < kPositions; ++p) {
            const VoicePair expected =
                p < static_cast<std::size_t>(edge.count) ? written[p] : VoicePair{};
            EXPECT_EQ(read[p], expected) << p;
        }
        EXPECT_EQ(NotesDrawn(to.Main()), edge.notesDrawn);
    }
}

// A deleted note is written with the file, as it stays in the piece, but it is not read back:
// it is no note of the piece, and a note typed later would otherwise bring back a soprano that
// nobody saw beside it.
TEST_F(CompositionFilesTest, AnOpenedFileKeepsTypedFlatsAndLeavesDeletedNotesBehind) {
    StartedApp from, to;
    for (const char* note : {"D", "Bb", "A", "G"}) from.Type(note);
    from.toolkit.SendCommand(&from.Main(), {"Del "});
    SaveAndOpenElsewhere(from, to, "flat.discant");
    EXPECT_EQ(to.Cantus(2).name, 'B');
    EXPECT_EQ(to.Cantus(2).accidental, kFlat);
    EXPECT_EQ(ReadBytes(dir / "flat.discant")[2 + 48 * 4 + 4], 55) << "written";
    EXPECT_EQ(to.Cantus(4).pitch, 0) << "not read";
}

// Everything the program writes opens again as it was: every text the entry field takes, each
// note also moved an octave, and every sample solved and transposed.
TEST_F(CompositionFilesTest, EveryPieceTheProgramWritesOpensAgain) {
    const auto roundTrip = [&](StartedApp& from, const std::string& what) {
        SCOPED_TRACE(what);
        StartedApp to;
        SaveAndOpenElsewhere(from, to, "round.discant");
        EXPECT_TRUE(to.toolkit.beeps.empty()) << to.app.messageLine;
        EXPECT_EQ(GridOf(to.app.piece), GridOf(from.app.piece));
    };
    for (const char letter : std::string_view("ABCDEFGc")) {
        for (const char* move : {"", "Oct+", "Oct-"}) {
            StartedApp s;
            for (const char* sign : {"", "#", "b", "1", "2"}) {
                for (const char* octaves : {"", "0", "1", "2"}) {
                    s.Type(std::string(1, letter) + sign + octaves);
                    if (*move != '\0') s.toolkit.SendCommand(&s.Main(), {*FourCC::Padded(move)});
                }
            }
            roundTrip(s, std::string("typed ") + letter + " " + move);
        }
    }
    for (const SampleCantus& sample : SampleLibrary()) {
        StartedApp s;
        s.toolkit.ChooseMenuItem(*FourCC::Padded(sample.command));
        s.toolkit.ChooseMenuItem("wtch");  // partial results shown
        s.toolkit.SendCommand(&s.Main(), {"Conv"});
        roundTrip(s, std::string(sample.command) + " solved");
        TransposePiece(s.app, 1);
        s.toolkit.ChooseMenuItem("-stp");
        roundTrip(s, std::string(sample.command) + " transposed, its last note lowered");
    }
}

struct Damage {
    const char* name;
    std::function<std::vector<std::uint8_t>(CompositionFileImage)> make;
    std::string message;
};

std::vector<std::uint8_t> Bytes(const CompositionFileImage& image) {
    return {image.begin(), image.end()};
}

std::vector<std::uint8_t> WithCount(CompositionFileImage image, std::uint16_t count) {
    image[0] = static_cast<std::uint8_t>(count & 0xff);
    image[1] = static_cast<std::uint8_t>(count >> 8);
    return Bytes(image);
}

// Sets a 16-bit field of record (position, voice) at its offset in the record.
std::vector<std::uint8_t> WithField(CompositionFileImage image, int position, int voice, int offset,
                                    std::uint16_t value) {
    const auto at = static_cast<std::size_t>(2 + 48 * position + 24 * voice + offset);
    image[at] = static_cast<std::uint8_t>(value & 0xff);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
    return Bytes(image);
}

TEST_F(CompositionFilesTest, DamagedFilesAreRefusedAndTheCompositionStays) {
    const Damage damages[] = {
        {"empty", [](auto) { return std::vector<std::uint8_t>{}; },
         "Not a Discant composition: 0 bytes, not 770"},
        {"one byte short",
         [](auto image) { return std::vector<std::uint8_t>(image.begin(), image.end() - 1); },
         "Not a Discant composition: 769 bytes, not 770"},
        {"count 0", [](auto image) { return WithCount(image, 0); },
         "Not a Discant composition: count 0, not 1 to 16"},
        {"count 17", [](auto image) { return WithCount(image, 17); },
         "Not a Discant composition: count 17, not 1 to 16"},
        {"count -1", [](auto image) { return WithCount(image, 0xffff); },
         "Not a Discant composition: count -1, not 1 to 16"},
        {"a picture", [](auto image) { return WithCount(image, 20617); },
         "Not a Discant composition: count 20617, not 1 to 16"},
        {"pitch 128", [](auto image) { return WithField(image, 7, kSoprano, 4, 128); },
         "Can't open: position 7: pitch 128 is off the staves"},
        {"the longest reason", [](auto image) { return WithField(image, 11, kCantus, 4, 0x8000); },
         "Can't open: position 11: pitch -32768 is off the staves"},
        {"a pitch in position 0",
         [](auto image) { return WithField(image, 0, kCantus, 4, 0xfff0); },
         "Can't open: a note stands before the first bar"},
        {"a hole in the cantus", [](auto image) { return WithField(image, 4, kCantus, 4, 0); },
         "Can't open: position 4: the cantus has no note"},
        {"ledger lines", [](auto image) { return WithField(image, 2, kCantus, 8, 40); },
         "Can't open: position 2: 40 ledger lines for pitch 65"},
        {"an octave", [](auto image) { return WithField(image, 3, kCantus, 20, 0x7fff); },
         "Can't open: position 3: octave 32767 for pitch 64"},
    };
    const CompositionFileImage good = [] {
        StartedApp s;
        s.toolkit.ChooseMenuItem("Dor1");
        return EncodeCompositionFile(s.app.piece.playHead, GridOf(s.app.piece));
    }();

    const auto expectRefused = [&](const std::string& path, const std::string& message) {
        StartedApp s;
        s.toolkit.ChooseMenuItem("Phy2");
        s.toolkit.SendCommand(&s.Main(), {"Conv"});
        s.Type("E1");
        const Snapshot before = s.app.piece;
        s.toolkit.ClearLogs();
        s.toolkit.openAnswer = path;
        s.toolkit.saveAnswers = {SaveAnswer::Discard};  // the typed note is not kept
        EXPECT_EQ(s.toolkit.ChooseMenuItem("open"), noErr);
        EXPECT_EQ(s.toolkit.beeps, std::vector<int>{30});
        EXPECT_EQ(s.app.messageLine, message);
        EXPECT_LE(message.size(), 59u) << "the message line's limit";
        EXPECT_TRUE(s.app.piece == before);
        EXPECT_EQ(NotesDrawn(s.Main()), 0);
        const auto fills = s.Main().Fills();
        EXPECT_EQ(std::ranges::count(fills, testing::Fill(staffArea, kWhite)), 0)
            << "the score is not cleared";
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const auto path = dir / damage.name;
        WriteBytes(path, damage.make(good));
        expectRefused(path.string(), damage.message);
    }
    SCOPED_TRACE("not files");
    expectRefused((dir / "missing").string(), "Can't read that file");
    expectRefused(dir.string(), "Can't open: a folder, not a composition file");
}

// A piece the records cannot hold (here the counterpoint below) is saved as a MusicXML score,
// under a name that says so, and opens again as it was, keeping its file.
TEST_F(CompositionFilesTest, APieceBelowIsSavedAsAScoreAndOpensAgain) {
    StartedApp from, to;
    from.app.rules.rulebook = Rulebook::Textbook;
    from.app.rules.kRulesCheckBox = DefaultSwitches(Rulebook::Textbook);
    from.Main().ControlAt(kPlaceCtrlID).Choose(2);
    for (const char* note : {"D1", "F1", "E1", "D1", "G1", "F1", "A1", "G1", "F1", "E1", "D1"})
        from.Type(note);
    from.toolkit.SendCommand(&from.Main(), {"Conv"});
    ASSERT_TRUE(from.app.piece.counterpointShown);

    SaveAndOpenElsewhere(from, to, "below.discant");
    const std::string saved = (dir / "below.musicxml").string();
    EXPECT_FALSE(std::filesystem::exists(dir / "below.discant"));
    EXPECT_EQ(from.app.filePath, saved);
    EXPECT_NE(from.app.messageLine.find("Saved as MusicXML"), std::string::npos);
    EXPECT_FALSE(IsModified(from.app));

    to.toolkit.openAnswer = saved;
    EXPECT_EQ(to.toolkit.ChooseMenuItem("open"), noErr);
    EXPECT_EQ(to.app.piece.voices, from.app.piece.voices);
    EXPECT_TRUE(to.app.piece.CounterpointBelow());
    EXPECT_EQ(to.app.filePath, saved) << "the score stays the piece's file";
    EXPECT_FALSE(IsModified(to.app));
}

TEST_F(CompositionFilesTest, ReadingStopsAfterTheCompositionAndOpensLongerFiles) {
    StartedApp from, to;
    from.toolkit.ChooseMenuItem("Mix1");
    const Piece& c = from.app.piece;
    auto bytes = Bytes(EncodeCompositionFile(c.playHead, GridOf(c)));
    bytes.resize(1 << 20, 0xEE);
    WriteBytes(dir / "long", bytes);
    EXPECT_TRUE(OpenCompositionFile(to.app, (dir / "long").string()));
    EXPECT_EQ(GridOf(to.app.piece), GridOf(c));
}

TEST_F(CompositionFilesTest, CancelledDialogsChangeNothing) {
    StartedApp s;
    s.toolkit.ChooseMenuItem("Aeo2");
    const Snapshot before = s.app.piece;
    s.toolkit.ClearLogs();
    s.toolkit.saveAnswers = {SaveAnswer::Discard};  // the sample is not kept
    EXPECT_EQ(s.toolkit.ChooseMenuItem("open"), noErr);
    EXPECT_EQ(s.toolkit.ChooseMenuItem("save"), noErr);
    EXPECT_EQ(s.toolkit.openDialogs, 1);
    EXPECT_EQ(s.toolkit.saveDialogs, 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing was written";
    EXPECT_TRUE(s.toolkit.beeps.empty());
    EXPECT_TRUE(s.Main().canvas.marks.empty());
    EXPECT_TRUE(s.app.piece == before);
}

TEST_F(CompositionFilesTest, AFailedSaveSaysSoAndChangesNothing) {
    StartedApp s;
    s.toolkit.ChooseMenuItem("Lyd1");
    const Snapshot before = s.app.piece;
    s.toolkit.saveAnswer = (dir / "no such folder" / "x.discant").string();
    s.toolkit.ClearLogs();
    s.toolkit.ChooseMenuItem("save");
    EXPECT_EQ(s.toolkit.beeps, std::vector<int>{30});
    EXPECT_EQ(s.app.messageLine,
              "Couldn't save the composition to that file: the folder does not exist");
    EXPECT_TRUE(s.app.piece == before);
    EXPECT_EQ(NotesDrawn(s.Main()), 0);
}

// A save renames a new file into place: over a device or a pipe that would replace the node
// with a plain file. Such a place is refused; through a link to a file, the file is written.
TEST_F(CompositionFilesTest, SavingNeverReplacesWhatIsNotAFile) {
    const testing::ScratchNodes nodes(dir);
    std::filesystem::create_directory(dir / "folder");
    std::vector<std::filesystem::path> places = nodes.All();
    places.push_back(dir / "folder");
    for (const auto& place : places) {
        SCOPED_TRACE(place.string());
        StartedApp s;
        s.toolkit.ChooseMenuItem("Dor1");
        s.toolkit.ClearLogs();
        EXPECT_FALSE(SaveCompositionFile(s.app, place.string()));
        EXPECT_EQ(s.toolkit.beeps, std::vector<int>{30});
        EXPECT_EQ(s.app.messageLine, "Can't save over that: it is not a composition file");
    }
    EXPECT_TRUE(nodes.Untouched());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));

    std::ofstream(dir / "old.discant") << "old";
    std::filesystem::create_symlink(dir / "old.discant", dir / "link.discant");
    StartedApp s;
    s.toolkit.ChooseMenuItem("Dor1");
    EXPECT_TRUE(SaveCompositionFile(s.app, (dir / "link.discant").string()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.discant"));
    EXPECT_EQ(std::filesystem::file_size(dir / "old.discant"), kCompositionFileSize);
}

TEST_F(CompositionFilesTest, OpeningWhatIsNotAFileIsRefusedAtOnce) {
    const testing::ScratchNodes nodes(dir);
    for (const auto& place : nodes.All()) {
        SCOPED_TRACE(place.string());
        StartedApp s;
        // A FIFO opened for reading would wait for a writer for ever.
        EXPECT_FALSE(OpenCompositionFile(s.app, place.string()));
        EXPECT_EQ(s.app.messageLine, "Can't read that file");
    }
    EXPECT_TRUE(nodes.Untouched());
}

// After "No Solution Found" with partial results hidden, the search's soprano is in the grid
// but not on the score: the file holds the cantus alone, as shown.
TEST_F(CompositionFilesTest, ASopranoTheScoreDoesNotShowIsNotSaved) {
    StartedApp s;
    s.app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;  // no last note can pass
    for (const char* note : {"C", "E", "D", "C"}) s.Type(note);
    s.toolkit.SendCommand(&s.Main(), {"Conv"});
    ASSERT_EQ(s.app.messageLine, "No Solution Found");
    ASSERT_NE(s.Soprano(1).pitch, 0) << "the partial soprano is in the grid";
    StartedApp opened;
    SaveAndOpenElsewhere(s, opened, "unseen.discant");
    EXPECT_EQ(NotesDrawn(opened.Main()), 4) << "the cantus alone";
    for (int p = 1; p < kPositions; ++p) {
        EXPECT_EQ(opened.Soprano(p), NoteRecord{}) << p;
        EXPECT_EQ(opened.Cantus(p), s.Cantus(p)) << p;
    }

    // Partial results switched on show it, and then it is saved.
    s.toolkit.ChooseMenuItem("wtch");
    StartedApp shown;
    SaveAndOpenElsewhere(s, shown, "shown.discant");
    EXPECT_EQ(GridOf(shown.app.piece), GridOf(s.app.piece));
}

// A name is saved as given: one as long as the file system takes, again and again (its temporary
// file has a short name of its own), and one that is not UTF-8 under its own bytes. A longer one
// is refused, never cut to a name that another long name would share.
TEST_F(CompositionFilesTest, ANameIsSavedAsGivenOrRefused) {
    StartedApp s;
    s.toolkit.ChooseMenuItem("Dor1");
    const std::string longest(255, 'n');
    EXPECT_TRUE(SaveCompositionFile(s.app, (dir / longest).string()));
    EXPECT_TRUE(SaveCompositionFile(s.app, (dir / longest).string())) << "saved a second time";
    const std::string bytes = "x\xff.discant";
    EXPECT_TRUE(SaveCompositionFile(s.app, (dir / bytes).string()));
    EXPECT_EQ(s.app.filePath, (dir / bytes).string());

    for (const char* end : {"a", "b"}) {
        s.toolkit.ClearLogs();
        EXPECT_FALSE(SaveCompositionFile(s.app, (dir / (longest + end)).string()));
        EXPECT_EQ(s.toolkit.beeps, std::vector<int>{30});
        EXPECT_EQ(s.app.messageLine,
                  "Couldn't save the composition to that file: the name is too long");
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{longest, bytes}));
    EXPECT_EQ(std::filesystem::file_size(dir / longest), kCompositionFileSize);
}

}  // namespace
}  // namespace discant
