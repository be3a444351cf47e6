#include <gtest/gtest.h>

#include <algorithm>

#include "editing/drawer_window_handler.h"
#include "editing/memory_slots.h"
#include "tests/support/expected_painting.h"
#include "tests/support/piece.h"
#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::Mark;
using testing::Painted;
using testing::RecordingControl;
using testing::RecordingWindow;
using testing::StartedApp;

class MemorySlotsTest : public ::testing::Test, public StartedApp {
  protected:
    ~MemorySlotsTest() override { EXPECT_EQ(toolkit.DrawingFaults(), 0) << "a drawing nested"; }
    RecordingWindow& Drawer() { return toolkit.Latest("DrawerWindow"); }
    RecordingControl& SlotButton(int slot) { return Drawer().ControlAt(memControlID(slot)); }
    const Piece& Slot(int slot) const { return app.memorySave[static_cast<std::size_t>(slot)]; }
    // The records of a slot's bars, as the composition format lays them out.
    Grid SlotRecords(int slot) const { return GridOf(Slot(slot)); }
    long NotesDrawn() {
        return std::ranges::count_if(Main().canvas.marks,
                                     [](const Mark& m) { return m.text == "w"; });
    }
};

// A slot stores the solved piece while notes are entered and, after a reset, brings both voices
// back, drawn, with the rows that are on.
TEST_F(MemorySlotsTest, AStoredSolveComesBackAfterReset) {
    toolkit.ChooseMenuItem("Ion4");
    toolkit.Command("Conv");
    ASSERT_TRUE(app.piece.counterpointShown);
    const Piece solved = app.piece;
    toolkit.ClearLogs();
    EXPECT_TRUE(SlotButton(3).HelpText().starts_with("Slot 3: empty. ")) << "at start-up";
    SlotButton(3).Click();
    EXPECT_EQ(SlotButton(3).Title(), "S");
    EXPECT_EQ(SlotLength(Slot(3)), 10);
    EXPECT_TRUE(SlotButton(3).HelpText().starts_with(
        "Slot 3: C4 F4 E4 A4 G4 \u2026 (10 bars). Stores the piece"))
        << SlotButton(3).HelpText();
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(SlotRecords(3)[static_cast<std::size_t>(p)],
                  GridOf(solved)[static_cast<std::size_t>(p)]);
    EXPECT_EQ(GridOf(app.piece), GridOf(solved)) << "storing changes nothing";
    EXPECT_TRUE(Main().canvas.marks.empty());

    toolkit.Command("RSET");
    toolkit.ChooseMenuItem("intH");
    toolkit.ClearLogs();
    SlotButton(3).Click();
    const Piece& c = app.piece;
    EXPECT_EQ(GridOf(c), GridOf(solved));
    EXPECT_EQ(c.lengthOfPiece, 10);
    EXPECT_EQ(c.playHead, 11);
    EXPECT_TRUE(c.counterpointShown);
    EXPECT_EQ(Main().canvas.marks, Painted([&](ScoreView& score) {
                  for (std::int16_t p = 1; p <= 10; ++p) {
                      score.PlotNote(p, GridOf(c)[static_cast<std::size_t>(p)][kCantus], true);
                      score.PlotNote(p, GridOf(c)[static_cast<std::size_t>(p)][kSoprano], true);
                  }
                  Piece keyed = c;  // the key text comes back with the notes
                  score.DrawKey(keyed);
                  score.Analyze(c, kHarmonicRow, false);
                  score.Analyze(c, kHarmonicRow, true);
              }));
    EXPECT_TRUE(toolkit.beeps.empty());
}

// A failed search's soprano, not shown, is not stored: the recalled piece is the cantus alone.
TEST_F(MemorySlotsTest, AHiddenSopranoIsNotStored) {
    app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;  // no last note can pass
    toolkit.ChooseMenuItem("Ion4");
    toolkit.Command("Conv");
    ASSERT_FALSE(app.piece.counterpointShown);
    ASSERT_NE(GridOf(app.piece)[1][kSoprano].pitch, 0);
    SlotButton(2).Click();
    toolkit.Command("RSET");
    SlotButton(2).Click();
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(GridOf(app.piece)[static_cast<std::size_t>(p)][kSoprano].pitch, 0) << p;
    EXPECT_NE(GridOf(app.piece)[1][kCantus].pitch, 0);
}

// Storing takes lengthOfPiece positions, not what has been typed: after a 10-note solve, a reset
// and six typed notes, it keeps six notes and four empty positions.
TEST_F(MemorySlotsTest, StoringTakesTheLengthOfTheLastPiece) {
    toolkit.ChooseMenuItem("Aeo1");
    toolkit.Command("Conv");
    toolkit.Command("RSET");
    for (const char* text : {"A", "C1", "B", "A", "G", "A"}) Type(text);
    SlotButton(1).Click();
    EXPECT_EQ(SlotLength(Slot(1)), 10);
    EXPECT_EQ(SlotRecords(1)[6][kCantus].pitch, 45);
    EXPECT_EQ(SlotRecords(1)[7][kCantus], NoteRecord{});

    toolkit.Command("RSET");
    toolkit.ClearLogs();
    SlotButton(1).Click();
    EXPECT_EQ(NotesDrawn(), 6);
    EXPECT_EQ(app.piece.lengthOfPiece, 10);
    EXPECT_EQ(app.piece.playHead, 7) << "the next note goes after the cantus, leaving no hole";
    EXPECT_TRUE(toolkit.beeps.empty());
}

// Recalling an empty slot leaves a piece of length 0; a cantus typed then is stored as nothing,
// and the slot keeps its title.
TEST_F(MemorySlotsTest, AnEmptyPieceStoresNothingAndKeepsTheTitle) {
    toolkit.ChooseMenuItem("Dor3");
    SlotButton(1).Click();
    ASSERT_EQ(SlotButton(1).Title(), "S");
    toolkit.Command("RSET");
    toolkit.ClearLogs();
    SlotButton(2).Click();
    EXPECT_EQ(app.piece.lengthOfPiece, 0);
    EXPECT_EQ(app.piece.playHead, 1);
    EXPECT_TRUE(app.piece.counterpointShown);
    EXPECT_TRUE(Main().canvas.marks.empty());

    Type("C");
    SlotButton(1).Click();
    EXPECT_EQ(SlotLength(Slot(1)), 0);
    EXPECT_EQ(SlotButton(1).Title(), "S");
    EXPECT_EQ(SlotRecords(1)[1][kCantus].pitch, 50)
        << "positions beyond the new length stay as they were";
    EXPECT_EQ(SlotButton(2).Title(), "");
}

TEST_F(MemorySlotsTest, ClearingEmptiesEverySlotAndItsTitle) {
    toolkit.ChooseMenuItem("Dor3");
    for (int slot = 1; slot <= kMemorySlots; ++slot) SlotButton(slot).Click();
    const Piece before = app.piece;
    EXPECT_EQ(toolkit.ChooseMenuItem("MemC"), noErr);
    for (int slot = 1; slot <= kMemorySlots; ++slot) {
        EXPECT_EQ(SlotButton(slot).Title(), "") << slot;
        EXPECT_TRUE(
            SlotButton(slot).HelpText().starts_with("Slot " + std::to_string(slot) + ": empty."));
        EXPECT_EQ(Slot(slot), Piece{}) << slot;
    }
    EXPECT_EQ(GridOf(app.piece), GridOf(before));
    toolkit.Command("RSET");
    toolkit.ClearLogs();
    SlotButton(4).Click();
    EXPECT_EQ(NotesDrawn(), 0);
    EXPECT_EQ(app.piece.lengthOfPiece, 0);
}

// The switches set what playback sounds and draw nothing; the frame of the slots is claimed, and
// any other control is left to the next handler.
TEST_F(MemorySlotsTest, TheDrawerHandlerActsByControlNumber) {
    Drawer().ControlAt(AudioSopranoCtrlID).Click();
    EXPECT_EQ(app.switches.sopranoOn, 0);
    EXPECT_EQ(app.switches.bassOn, 1);
    Drawer().ControlAt(AudioBassCtrlID).Choose(0);
    EXPECT_EQ(app.switches.bassOn, 0);
    Drawer().ControlAt(AudioSopranoCtrlID).Choose(1);
    EXPECT_EQ(app.switches.sopranoOn, 1);
    EXPECT_TRUE(Main().canvas.marks.empty());

    RecordingControl& frame = Drawer().ControlAt({"drwr", 20});
    EXPECT_EQ(app.drawerHandler({"slot", &frame}), noErr);
    RecordingControl& mainButton = Main().ControlAt({"ZELQ", 130});
    EXPECT_EQ(app.drawerHandler({"Add ", &mainButton}), eventNotHandledErr);
    EXPECT_EQ(app.drawerHandler({"slot"}), eventNotHandledErr);
}

}  // namespace
}  // namespace discant
