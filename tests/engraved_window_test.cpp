// The main window's score for a piece off the grand staff: engraved whole after every change,
// with the solve, the check's marks and the entry marker on it, and clicks that name its bars and
// staff steps.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/state_dump.h"
#include "editing/counterpoint_place.h"
#include "editing/engraved_window.h"
#include "editing/piece_changes.h"
#include "editing/score_click.h"
#include "engine/rules.h"
#include "tests/support/started_app.h"
#include "view/engraving.h"
#include "view/score_layout.h"

namespace discant {
namespace {

using testing::Mark;
using testing::StartedApp;

constexpr const char* kFuxCantus[] = {"D1", "F1", "E1", "D1", "G1", "F1",
                                      "A1", "G1", "F1", "E1", "D1"};

// Textbook rules in force and the counterpoint below the cantus chosen in the window.
void Below(StartedApp& s) {
    s.app.rules.rulebook = Rulebook::Textbook;
    s.app.rules.kRulesCheckBox = DefaultSwitches(Rulebook::Textbook);
    s.Main().ControlAt(kPlaceCtrlID).Choose(2);
}

long HeadsDrawn(StartedApp& s) {
    return std::ranges::count(s.Main().canvas.marks, std::string(glyph::kWholeHead), &Mark::text);
}

void Click(StartedApp& s, Point at) {
    PieceChange change(s.app);
    ClickScore(s.app, at.x, at.y, ClickModifier::None);
}

TEST(EngravedWindow, APieceBelowIsEngravedAsItIsTypedAndSolved) {
    StartedApp s;
    Below(s);
    ASSERT_TRUE(s.app.piece.CounterpointBelow());
    for (const char* note : kFuxCantus) s.Type(note);
    EXPECT_EQ(StateDump(s.app)["grandStaff"], false);
    ASSERT_TRUE(s.app.engraving.has_value());
    EXPECT_EQ(s.app.engraving->notes[kCantusVoice].size(), 11u);

    s.toolkit.ClearLogs();
    s.toolkit.SendCommand(&s.Main(), {"Conv"});
    ASSERT_TRUE(s.app.piece.counterpointShown);
    EXPECT_EQ(s.app.engraving->notes[kCounterpointVoice].size(), 11u);
    EXPECT_EQ(HeadsDrawn(s), 22) << "both voices drawn once, after the solve";
    EXPECT_EQ(s.toolkit.DrawingFaults(), 0);
    // The lower staff holds the counterpoint: its notes stand below the cantus's.
    EXPECT_LT(s.app.engraving->notes[kCounterpointVoice][0].y,
              s.app.engraving->notes[kCantusVoice][0].y);
}

TEST(EngravedWindow, AClickOnTheCantusStaffEntersTheNoteItsStepNames) {
    StartedApp s;
    Below(s);
    for (const char* note : {"D1", "F1", "E1"}) s.Type(note);
    const Engraving e = *s.app.engraving;
    const double x = e.TickX(3 * kTicksPerBar);  // the entry marker's bar
    Click(s, {x, e.PitchY(0, kCantusVoice, 67, {'G', 0})});
    ASSERT_EQ(s.app.piece.Cantus().size(), 4u);
    EXPECT_EQ(s.app.piece.Cantus()[3].pitch, 67);
    EXPECT_EQ(s.app.piece.playHead, 5);

    // The counterpoint's staff takes no cantus note; the written note clicked again goes.
    const int beeps = s.toolkit.BeepCount();
    const Engraving now = *s.app.engraving;
    Click(s, {now.TickX(4 * kTicksPerBar), now.PitchY(0, kCounterpointVoice, 50, {'D', 0})});
    EXPECT_EQ(s.toolkit.BeepCount(), beeps + 1);
    EXPECT_EQ(s.app.piece.Cantus().size(), 4u);
    Click(s, {now.TickX(3 * kTicksPerBar), now.PitchY(0, kCantusVoice, 67, {'G', 0})});
    EXPECT_EQ(s.app.piece.playHead, 4) << "the last note taken away";
}

// Going back to the grand staff leaves nothing of the engraving: the window's own size and the
// piece drawn note by note.
TEST(EngravedWindow, BackOnTheGrandStaffTheWindowIsItsOwnSizeAgain) {
    StartedApp s;
    Below(s);
    for (const char* note : kFuxCantus) s.Type(note);
    s.toolkit.ClearLogs();
    s.Main().ControlAt(kPlaceCtrlID).Choose(1);
    EXPECT_FALSE(s.app.engraving.has_value());
    EXPECT_EQ(StateDump(s.app)["grandStaff"], true);
    EXPECT_EQ(s.Main().bounds, (Rect{0, 0, 780, 310}));
    EXPECT_EQ(HeadsDrawn(s), 0);
    EXPECT_GE(std::ranges::count(s.Main().canvas.marks, std::string(WHOLE_NOTE_CHR), &Mark::text),
              11);
}

// Classic's rules are written for a soprano above: Below beeps, the pop-up goes back to Above and
// its tooltip says why; choosing Classic again brings a piece below back above the cantus.
TEST(EngravedWindow, UnderClassicTheCounterpointStaysAboveAndSaysWhy) {
    StartedApp s;
    testing::RecordingControl& place = s.Main().ControlAt(kPlaceCtrlID);
    place.Choose(2);
    EXPECT_EQ(s.toolkit.BeepCount(), 1);
    EXPECT_EQ(place.Value(), 1);
    EXPECT_FALSE(s.app.piece.CounterpointBelow());
    EXPECT_NE(place.HelpText().find("Textbook"), std::string::npos) << place.HelpText();

    Below(s);
    ASSERT_TRUE(s.app.piece.CounterpointBelow());
    s.app.rules.rulebook = Rulebook::Classic;
    FitPieceToRulebook(s.app);
    EXPECT_FALSE(s.app.piece.CounterpointBelow());
    EXPECT_EQ(place.Value(), 1);
}

}  // namespace
}  // namespace discant
