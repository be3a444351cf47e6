// File > Import MusicXML on a recording toolkit whose dialog answers with a score in a scratch
// folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/musicxml_import.h"
#include "exchange/exchange_piece.h"
#include "exchange/musicxml_writer.h"
#include "tests/support/started_app.h"
#include "view/score_layout.h"

namespace discant {
namespace {

using testing::Mark;
using testing::RecordingControl;
using testing::StartedApp;

class MusicXmlImportTest : public ::testing::Test, protected StartedApp {
  protected:
    MusicXmlImportTest() {
        // The running test is already known when its fixture is constructed. Its name and the
        // process id keep the folders of tests run side by side apart.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("discant-import-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::create_directories(dir);
    }
    ~MusicXmlImportTest() override { std::filesystem::remove_all(dir); }

    RecordingControl& ModePopUp() { return Main().ControlAt(ModeCtrlID); }
    // Counts only black whole-note signs among the recorded marks. ClearLogs empties that record,
    // so the result covers what was drawn since the last call.
    int NotesDrawn() {
        return static_cast<int>(std::ranges::count_if(Main().canvas.marks, [](const Mark& mark) {
            return mark.kind == Mark::Kind::Text && mark.text == WHOLE_NOTE_CHR &&
                   mark.color == kBlack;
        }));
    }

    std::filesystem::path dir;
};

TEST_F(MusicXmlImportTest, TheScoreTakesThePlaceOfThePieceWithItsMode) {
    // A solved exercise from another program, written in the minor mode.
    StartedApp other;
    // The sample is solved in a second application, so the one under test has never held the piece
    // it is about to import.
    other.toolkit.ChooseMenuItem("Ion3");
    other.toolkit.Command("Conv");
    Piece written = other.app.piece;
    ASSERT_TRUE(written.counterpointShown);
    // Changed in the copy just before writing, so the mode checked later can only have come
    // through the file.
    written.mode = kMinor;
    // The stream is a temporary that closes at the end of this statement, so the whole score is on
    // disk before the import reads it.
    std::ofstream(dir / "exercise.musicxml") << MusicXmlText(NotesOnScore(written), {"Ion3"});

    // Gives the application a different piece first, so the checks below show a replacement rather
    // than a fill of an empty score.
    toolkit.ChooseMenuItem("Dor1");
    toolkit.ClearLogs();
    toolkit.importAnswer = (dir / "exercise.musicxml").string();
    EXPECT_EQ(toolkit.ChooseMenuItem("impo"), noErr);
    EXPECT_EQ(toolkit.importDialogs, 1);
    // A reference, not a copy: the checks after the cancelled dialog read the piece as it is then.
    const Piece& c = app.piece;
    for (int p = 1; p <= written.lengthOfPiece; ++p) {
        EXPECT_EQ(Cantus(p).pitch, GridOf(written)[static_cast<std::size_t>(p)][kCantus].pitch)
            << p;
        EXPECT_EQ(Soprano(p).pitch, GridOf(written)[static_cast<std::size_t>(p)][kSoprano].pitch)
            << p;
    }
    EXPECT_EQ(c.lengthOfPiece, written.lengthOfPiece);
    // The cursor ends one past the last note, as it would after typing the cantus by hand.
    EXPECT_EQ(c.playHead, written.lengthOfPiece + 1);
    EXPECT_EQ(c.mode, kMinor);
    // The next solve reads the mode from the pop-up: it must not bring back the old one.
    EXPECT_EQ(ModePopUp().Value(), kMinor + 1);
    EXPECT_EQ(NotesDrawn(), 2 * written.lengthOfPiece) << "both voices";
    EXPECT_TRUE(toolkit.beeps.empty());

    // A cancelled dialog changes nothing.
    toolkit.importAnswer.reset();
    toolkit.ClearLogs();
    toolkit.ChooseMenuItem("impo");
    // The dialog count runs on through ClearLogs, so the second dialog makes it 2.
    EXPECT_EQ(toolkit.importDialogs, 2);
    EXPECT_EQ(c.lengthOfPiece, written.lengthOfPiece);
    EXPECT_TRUE(toolkit.beeps.empty());
    // Zero means a cancelled import does not even redraw the notes.
    EXPECT_EQ(NotesDrawn(), 0);
}

TEST_F(MusicXmlImportTest, ARefusedFileBeepsSaysWhyAndLeavesThePiece) {
    // A folder with a score's extension: the path exists, yet it cannot be read as a file.
    std::filesystem::create_directories(dir / "folder.musicxml");
    std::ofstream(dir / "text.xml") << "a letter, not a score";
    // Well-formed XML with one empty measure, so it gets past the parser and is refused for having
    // no notes.
    std::ofstream(dir / "empty.musicxml")
        << "<score-partwise><part-list/><part id='P1'><measure/></part></score-partwise>";
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"missing.musicxml", "Can't read that file"},
        {"folder.musicxml", "Can't read that file"},
        {"text.xml", "This file is not MusicXML: it is not readable XML."},
        {"empty.musicxml", "Part 1 has no notes."},
    };
    toolkit.ChooseMenuItem("Phy1");
    // The pop-up's value is the mode number plus one. Choosing a mode by hand shows whether a
    // refused import resets the control.
    ModePopUp().Choose(kPenta + 1);
    // Taken once before the loop, so a change made by one refused file would also fail the checks
    // of the files after it.
    const Piece before = app.piece;
    for (const auto& c : cases) {
        toolkit.ClearLogs();
        // Called directly with a path, without the menu and its dialog.
        EXPECT_FALSE(ImportMusicXmlFile(app, (dir / c.file).string())) << c.file;
        EXPECT_EQ(toolkit.beeps.size(), 1u) << c.file;
        EXPECT_EQ(app.messageLine, c.says) << c.file;
        EXPECT_EQ(GridOf(app.piece), GridOf(before)) << c.file;
        EXPECT_EQ(app.piece.playHead, before.playHead) << c.file;
        EXPECT_EQ(ModePopUp().Value(), kPenta + 1) << c.file;
    }
}

}  // namespace
}  // namespace discant
