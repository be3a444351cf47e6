/*
 * Drives the main window through a recording toolkit: texts, commands, keys and control clicks go
 * in, and the tests read back the piece, the beeps, the field and the list of drawn marks. Drawing
 * is compared mark by mark, so the order in which things are erased and redrawn is part of what is
 * tested. The logs accumulate, which is why tests clear them after their setup and before the
 * action they examine. The entry position, playHead, ties the cases together: it starts at 1,
 * points one past the last entered note, and decides where typing, deleting and the marker act.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/typed_note.h"
#include "engine/soprano_count.h"
#include "tests/support/score_marks.h"
#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::Fill;
using testing::Join;
using testing::Mark;
using testing::RecordingControl;
using testing::StaffLines;
using testing::StartedApp;

class MainWindowTest : public ::testing::Test, public StartedApp {
  protected:
    // Runs after every test body of this fixture, so a nested drawing fails a test even if the
    // test itself looks only at the piece.
    ~MainWindowTest() override { EXPECT_EQ(toolkit.DrawingFaults(), 0) << "a drawing nested"; }
    OSStatus Send(FourCC command) { return toolkit.SendCommand(&Main(), {command}); }
    // Returns a copy, so a list taken here does not grow when later commands draw.
    std::vector<Mark> Marks() { return Main().canvas.marks; }
};

struct Typed {
    const char* text;
    int pitch;
    char name;
    // 0 is a natural, 1 a sharp and 2 a flat.
    int accidental;
    // The octave number changes at A, not at C: A (45) up to G (55) is octave 5, and a digit 1 or
    // 2 in the text raises it to 6 or 7.
    int octave;
    int ledgerLines;
    int ledgerShift;
};

// A typed text becomes the cantus note at the entry position, keeps its letter and sign, and
// empties the field.
TEST_F(MainWindowTest, TypedTextsBecomeCantusNotes) {
    const Typed cases[] = {
        {"D", 50, 'D', 0, 5, 0, 0},
        {"d1", 62, 'D', 0, 6, 0, 0},
        {"F#", 54, 'F', 1, 5, 0, 0},
        {"Bb", 46, 'B', 2, 5, 0, 0},
        {"C1", 60, 'C', 0, 6, 1, 0},
        {"C2", 72, 'C', 0, 7, 0, 0},
        {"G#2", 80, 'G', 1, 7, 0, 0},
        {"cb", 47, 'C', 2, 5, 0, 0},
        // A flat A carries the octave number of its natural A, so it is drawn beside it.
        {"Ab", 44, 'A', 2, 5, 0, 0},
        {"Ab2", 68, 'A', 2, 7, 0, 0},
    };
    for (const Typed& t : cases) {
        SCOPED_TRACE(t.text);
        // A new application for each text puts every note at position 1, so the expected playHead
        // is 2 throughout.
        StartedApp fresh;
        EXPECT_EQ(fresh.Type(t.text), noErr);
        const NoteRecord& r = fresh.Cantus(1);
        EXPECT_EQ(r.pitch, t.pitch);
        EXPECT_EQ(r.name, t.name);
        EXPECT_EQ(r.accidental, t.accidental);
        EXPECT_EQ(r.octave, t.octave);
        EXPECT_EQ(r.ledgerLines, t.ledgerLines);
        EXPECT_EQ(r.ledgerShift, t.ledgerShift);
        EXPECT_EQ(r.filled, 1);
        EXPECT_EQ(r.voice, kCantus);
        EXPECT_TRUE(fresh.toolkit.beeps.empty());
        EXPECT_EQ(fresh.Field().Text(), "");
        EXPECT_EQ(fresh.app.piece.playHead, 2);
    }
}

TEST_F(MainWindowTest, TypingDrawsTheNoteThenMovesTheMarker) {
    Type("C1");
    // C1 is used because it needs a ledger line, the thin bar drawn right after the note head. The
    // staff follows the note, and the marker comes last. Markers stand 40 apart, so the one for
    // position 2 is drawn at 84 + 40 = 124 before the old one at 84 is painted white.
    EXPECT_EQ(Marks(),
              Join({{testing::Text("w", "Maestro", 36, {80, 170}, kBlack),
                     Fill({79, 170, 18, 1}, kBlack)},
                    StaffLines(),
                    {Fill({124, 250, 2, 10}, kDarkGreen), Fill({84, 250, 2, 10}, kWhite)}}));
}

// What the grammar does not define is no note, whatever it begins with: nothing is entered, the
// text stays, and the message line shows the grammar.
TEST_F(MainWindowTest, AnUnreadableTextBeepsKeepsTheTextAndShowsTheMarker) {
    for (const char* text :
         {"", "H", " D", "#", "A4", "A3", "A9", "C0", "Cx", "C#x", "C#12", "G22", "BB", "D1 "}) {
        SCOPED_TRACE(text);
        // The same application serves all the texts, because a refused one leaves the piece as it
        // was; clearing the logs limits the beep and the marks to the current text.
        toolkit.ClearLogs();
        EXPECT_EQ(Type(text), noErr);
        EXPECT_EQ(toolkit.beeps, std::vector<int>{30});
        EXPECT_EQ(Field().Text(), text);
        EXPECT_EQ(Cantus(1).pitch, 0);
        EXPECT_EQ(app.piece.playHead, 1);
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // drawn.
        ASSERT_FALSE(Marks().empty());
        EXPECT_EQ(Marks().back(), Fill({84, 250, 2, 10}, kDarkGreen));
        // The empty text is refused with the same beep, but its message is not checked here.
        if (*text != '\0') {
            EXPECT_NE(app.messageLine.find("is not a note: " + std::string(kTypedNoteGrammar)),
                      std::string::npos)
                << app.messageLine;
        }
    }
}

// The label beside the field says what Return will enter, as the text changes.
TEST_F(MainWindowTest, ThePreviewFollowsTheField) {
    RecordingControl& preview = Main().ControlAt({"ZELQ", 145});
    // Setting the text is enough to refresh the label; Return is not needed. The digit in typed
    // notes is not the octave number of the spelled name: A1 is pitch 57, shown as A3.
    Field().SetText("A1");
    EXPECT_EQ(preview.Text(), "A1 \u2192 A3");
    Field().SetText("A4");
    EXPECT_EQ(preview.Text(), "not a note");
    Type("c1");
    EXPECT_EQ(preview.Text(), "");
}

TEST_F(MainWindowTest, ASixteenthNoteIsRefused) {
    for (int i = 0; i < 15; ++i) Type("E");
    // Fifteen notes take playHead from 1 to 16, which is past the last position. With the logs
    // cleared, the empty mark list below shows that the refusal draws nothing, unlike an
    // unreadable text, which redraws the marker.
    toolkit.ClearLogs();
    EXPECT_EQ(Type("D"), noErr);
    EXPECT_EQ(toolkit.beeps, std::vector<int>{30});
    EXPECT_EQ(Field().Text(), "D");
    EXPECT_EQ(app.piece.playHead, 16);
    EXPECT_TRUE(Marks().empty());
}

// Deleting moves the marker back and erases the note but keeps its record until a note is
// typed over it; backspace does the same.
TEST_F(MainWindowTest, DeleteAndBackspaceTakeTheLastNoteAway) {
    Type("C");
    Type("G");
    toolkit.ClearLogs();
    EXPECT_EQ(Send("Del "), noErr);
    EXPECT_EQ(app.piece.playHead, 2);
    EXPECT_EQ(Cantus(2).pitch, 55);
    // The marker goes back from 164 to 124, then the box of note 2 is painted white. That also
    // wipes the staff inside the box, so the staff lines must be drawn again afterwards.
    EXPECT_EQ(Marks(), Join({{Fill({124, 250, 2, 10}, kDarkGreen), Fill({164, 250, 2, 10}, kWhite),
                              Fill({105, 135, 40, 40}, kWhite)},
                             StaffLines()}));

    // Character 8 is backspace. After this press no note is left, so the next backspace and the
    // next delete command each beep and draw nothing.
    EXPECT_EQ(toolkit.SendKey(&Main(), {8}), noErr);
    EXPECT_EQ(app.piece.playHead, 1);
    toolkit.ClearLogs();
    EXPECT_EQ(toolkit.SendKey(&Main(), {8}), noErr);
    EXPECT_EQ(Send("Del "), noErr);
    EXPECT_EQ(toolkit.beeps, (std::vector<int>{30, 30}));
    EXPECT_TRUE(Marks().empty());

    Type("A");
    EXPECT_EQ(Cantus(1).pitch, 45);
    EXPECT_EQ(Cantus(2).pitch, 55);  // beyond the entry position, as it was
}

TEST_F(MainWindowTest, OctaveMovesStopSilentlyAtTheirLimits) {
    struct Case {
        const char* text;
        const char* command;
        int pitch;
        int octave;
    };
    // A move beyond a limit leaves the note unchanged. Upward, 67 reaches 79 but 68 stays,
    // although 80 can be typed as G#2; downward, 46 reaches 34 but 45 stays.
    const Case cases[] = {
        {"G1", "Oct+", 79, 7}, {"G#1", "Oct+", 68, 6}, {"Bb", "Oct-", 34, 4},
        {"A", "Oct-", 45, 5},  {"Ab", "Oct+", 56, 6},  {"F#", "Oct+", 66, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.command);
        StartedApp fresh;
        fresh.Type(c.text);
        // This must be a copy: the move changes the record in place, and a reference would compare
        // the note with itself.
        const NoteRecord typed = fresh.Cantus(1);
        EXPECT_EQ(fresh.toolkit.SendCommand(&fresh.Main(), {*FourCC::Padded(c.command)}), noErr);
        const NoteRecord& moved = fresh.Cantus(1);
        EXPECT_EQ(moved.pitch, c.pitch);
        EXPECT_EQ(moved.octave, c.octave);
        EXPECT_EQ(moved.name, typed.name);
        EXPECT_EQ(moved.accidental, typed.accidental);
        EXPECT_TRUE(fresh.toolkit.beeps.empty());
        EXPECT_EQ(fresh.app.piece.playHead, 2);
    }
    EXPECT_EQ(Send("Oct+"), noErr);  // nothing entered
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_TRUE(Marks().empty());
}

TEST_F(MainWindowTest, OctaveMoveRedrawsTheNoteWithItsLedgerLines) {
    Type("C");
    toolkit.ClearLogs();
    Send("Oct+");
    // The old note's box is erased and the staff repaired before the note is drawn an octave
    // higher, at pitch 60 with its ledger line; the staff is then drawn once more over it.
    EXPECT_EQ(Marks(), Join({{Fill({65, 115, 40, 40}, kWhite)},
                             StaffLines(),
                             {testing::Text("w", "Maestro", 36, {80, 170}, kBlack),
                              Fill({79, 170, 18, 1}, kBlack)},
                             StaffLines()}));
}

TEST_F(MainWindowTest, ResetEmptiesTheScoreButKeepsTheLengthOfThePiece) {
    toolkit.ChooseMenuItem("Ion3");
    // The sample fills nine positions, so this note goes to position 10. The reset must empty that
    // record too, while lengthOfPiece stays at the sample's 9.
    Type("D");
    Field().SetText("E");
    toolkit.ClearLogs();
    EXPECT_EQ(Send("RSET"), noErr);
    EXPECT_EQ(Field().Text(), "");
    EXPECT_EQ(app.piece.playHead, 1);
    EXPECT_EQ(app.piece.lengthOfPiece, 9);
    EXPECT_EQ(Cantus(10).pitch, 0);
    EXPECT_EQ(Marks(),
              Join({{Fill({0, 60, 780, 200}, kWhite)},
                    StaffLines(),
                    testing::Clefs(),
                    {Fill({60, 279, 675, 17}, kWhite), Fill({60, 262, 675, 17}, kWhite)}}));
}

TEST_F(MainWindowTest, ModeTakesThePopUpAndDrawerToggles) {
    Main().ControlAt(ModeCtrlID).Choose(1);
    EXPECT_EQ(app.piece.mode, kMajor);
    EXPECT_FALSE(toolkit.IsDrawerOpen(*app.drawerWindow));
    Main().ControlAt({"ZELQ", 136}).Click();
    EXPECT_TRUE(toolkit.IsDrawerOpen(*app.drawerWindow));
    Send("drwr");
    EXPECT_FALSE(toolkit.IsDrawerOpen(*app.drawerWindow));
}

// With nothing to play, the space bar's playback only empties the message line.
TEST_F(MainWindowTest, SpaceAndHelpAreTakenOtherKeysPassOn) {
    EXPECT_EQ(toolkit.SendKey(&Main(), {32}), noErr);
    // The unhandled result is what lets an ordinary character travel on to the next handler.
    EXPECT_EQ(toolkit.SendKey(&Main(), {u'q'}), eventNotHandledErr);
    EXPECT_EQ(Send("help"), noErr) << "it shows the help window";
    EXPECT_EQ(Marks(), std::vector<Mark>{Fill(messageArea, kWhite)});
}

// A solve shows, in order: the empty score, the cantus, the key text, the soprano and the rows
// that are on.
TEST_F(MainWindowTest, ASolveDrawsInOrder) {
    toolkit.ChooseMenuItem("Ion3");
    app.display.showMIntervals = true;
    // An unreadable text left in the field must not disturb the solve: it is cleared without a
    // beep.
    Field().SetText("x");
    toolkit.ClearLogs();
    EXPECT_EQ(Main().ControlAt({"ZELQ", 135}).SendOwnCommand(), noErr);

    const Piece& c = app.piece;
    EXPECT_EQ(c.counterpointShown, 1);
    EXPECT_EQ(c.playHead, 10);
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_EQ(Field().Text(), "");

    // The expected marks are made by replaying the drawing calls on a second recording window, so
    // the test fixes their order without listing coordinates.
    testing::RecordingToolkit expectedToolkit;
    std::shared_ptr<Window> expected;
    expectedToolkit.CreateWindowFromNib("MainWindow", expected);
    ScoreView score(expectedToolkit, *expected);
    score.ClearScore();
    for (std::int16_t p = 1; p <= 9; ++p)
        score.PlotNote(p, GridOf(c)[static_cast<std::size_t>(p)][kCantus], true);
    // The key is drawn from a copy, so that building the expectation cannot alter the solved
    // piece.
    Piece key = c;
    score.DrawKey(key);
    for (std::int16_t p = 1; p <= 9; ++p)
        score.PlotNote(p, GridOf(c)[static_cast<std::size_t>(p)][kSoprano], true);
    score.Analyze(c, kMelodicRow, false);
    score.Analyze(c, kMelodicRow, true);
    // Last, the message line tells how many sopranos the rules allow.
    score.Message("One of " + CountDigits(CountSopranos(ProblemOf(c, app.rules.kRulesCheckBox))) +
                      " sopranos under these rules",
                  kBlack);
    EXPECT_EQ(Marks(), static_cast<testing::RecordingWindow&>(*expected).canvas.marks);
    for (int p = 1; p <= 9; ++p) EXPECT_NE(Soprano(p).pitch, 0) << p;
}

TEST_F(MainWindowTest, AFailedSolveBeepsAndSaysSo) {
    EXPECT_EQ(Send("Conv"), noErr);  // nothing entered
    EXPECT_EQ(toolkit.beeps, std::vector<int>{30});
    const std::vector<Mark> message = {
        Fill({0, 65, 740, 20}, kWhite),
        testing::Text("No Solution Found", "Times-Roman", 16, {250, 70}, kRed)};
    EXPECT_EQ(Marks(), message);

    app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;  // no last note can pass
    Type("C");
    Type("D");
    toolkit.ClearLogs();
    EXPECT_EQ(Send("Conv"), noErr);
    EXPECT_EQ(toolkit.beeps, std::vector<int>{30});
    EXPECT_EQ(app.piece.playHead, 3);
    EXPECT_EQ(app.piece.counterpointShown, 0);
    const std::vector<Mark> marks = Marks();
    // Guards the step back from end() by two, which would be undefined on a shorter list.
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(std::vector<Mark>(marks.end() - 2, marks.end()), message);
    // The text "w" is the note head glyph, so two heads for a two-note cantus mean that no soprano
    // was drawn.
    const auto heads = std::ranges::count_if(marks, [](const Mark& m) { return m.text == "w"; });
    EXPECT_EQ(heads, 2) << "only the cantus is drawn";
}

}  // namespace
}  // namespace discant
