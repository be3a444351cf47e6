#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/expected_painting.h"
#include "tests/support/piece.h"
#include "tests/support/started_app.h"
#include "view/score_layout.h"

namespace discant {
namespace {

using testing::Fill;
using testing::Mark;
using testing::Painted;
using testing::RecordingToolkit;
using testing::StartedApp;

constexpr int kOptionsMenu = 5;

class DisplayTogglesTest : public ::testing::Test, public StartedApp {
  protected:
    ~DisplayTogglesTest() override { EXPECT_EQ(toolkit.DrawingFaults(), 0) << "a drawing nested"; }
    std::vector<Mark> Marks() { return Main().canvas.marks; }
};

Mark Label(const char* text, double x, double y) {
    return testing::Text(text, "Times-Roman", 12, {x, y}, kBlack);
}

// Each row switch draws its labels and marks its item; the second time it paints its row white
// and removes the mark.
TEST_F(DisplayTogglesTest, RowSwitchesDrawAndClearTheirRows) {
    // 19 above the cantus reads as a fifth, 12 as a unison, 15 as a minor third; the soprano
    // steps a fourth down (-5), then 5 up again.
    testing::SetPiece(app.piece, {60, 62, 64}, {79, 74, 79});
    app.piece.counterpointShown = 1;  // a found soprano, on the score
    struct Case {
        FourCC command;
        int item;
        std::vector<Mark> labels;
        Rect row;
        bool DisplaySwitches::*flag;
    };
    const Case cases[] = {
        {"intH",
         2,
         {Label("P5 ", 80, 280), Label("uni", 120, 280), Label("m3 ", 160, 280)},
         {60, 279, 675, 17},
         &DisplaySwitches::showHIntervals},
        {"intM",
         3,
         {Label("P4 ", 100, 265), Label("P4 ", 140, 265)},
         {60, 262, 675, 17},
         &DisplaySwitches::showMIntervals},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.String());
        toolkit.ClearLogs();
        toolkit.checkCalls.clear();
        EXPECT_EQ(toolkit.ChooseMenuItem(c.command), noErr);
        EXPECT_TRUE(app.display.*c.flag);
        EXPECT_TRUE(toolkit.MenuChecks().at(c.command.String()));
        EXPECT_EQ(Marks(), c.labels);

        toolkit.ClearLogs();
        EXPECT_EQ(toolkit.ChooseMenuItem(c.command), noErr);
        EXPECT_FALSE(app.display.*c.flag);
        EXPECT_FALSE(toolkit.MenuChecks().at(c.command.String()));
        EXPECT_EQ(Marks(), std::vector<Mark>{Fill(c.row, kWhite)});
        EXPECT_EQ(toolkit.checkCalls,
                  (std::vector<RecordingToolkit::Check>{{kOptionsMenu, c.item, true},
                                                        {kOptionsMenu, c.item, false}}));
    }
    EXPECT_TRUE(toolkit.beeps.empty());
}

// A failed search leaves its longest admissible prefix in the model, undrawn; switching partial
// results on draws it and then the rows that are on. Switched off, nothing is taken away.
TEST_F(DisplayTogglesTest, PartialResultsShowWhatAFailedSearchLeft) {
    app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;  // no last note can pass
    for (const char* text : {"C", "E", "D", "C"}) Type(text);
    toolkit.Command("Conv");
    ASSERT_EQ(toolkit.beeps.size(), 1u);
    const Piece failed = app.piece;
    EXPECT_NE(GridOf(failed)[3][kSoprano].pitch, 0) << "the search got as far as position 3";
    EXPECT_EQ(GridOf(failed)[4][kSoprano].pitch, 0);
    toolkit.ClearLogs();
    toolkit.ChooseMenuItem("intH");
    EXPECT_TRUE(Marks().empty()) << "the soprano left unseen gets no labels";

    toolkit.ClearLogs();
    EXPECT_EQ(toolkit.ChooseMenuItem("wtch"), noErr);
    EXPECT_TRUE(app.display.showPartial);
    EXPECT_TRUE(toolkit.MenuChecks().at("wtch"));
    EXPECT_EQ(Marks(), Painted([&](ScoreView& score) {
                  for (std::int16_t p = 1; p <= 3; ++p)
                      score.PlotNote(p, GridOf(failed)[static_cast<std::size_t>(p)][kSoprano],
                                     true);
                  score.Analyze(failed, kHarmonicRow, false);
                  score.Analyze(failed, kHarmonicRow, true);
              }));
    EXPECT_EQ(app.piece.playHead, 5);
    EXPECT_TRUE(toolkit.beeps.empty());

    toolkit.ClearLogs();
    EXPECT_EQ(toolkit.ChooseMenuItem("wtch"), noErr);
    EXPECT_FALSE(app.display.showPartial);
    EXPECT_FALSE(toolkit.MenuChecks().at("wtch"));
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(GridOf(app.piece), GridOf(failed));
}

TEST_F(DisplayTogglesTest, WithPartialResultsOnAFailedSearchShowsItsSopranoWithoutComplaint) {
    app.rules.kRulesCheckBox[kHRulesEndOn135] = 0;
    toolkit.ChooseMenuItem("wtch");
    for (const char* text : {"C", "E", "D", "C"}) Type(text);
    toolkit.ClearLogs();
    EXPECT_EQ(toolkit.Command("Conv"), noErr);
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_EQ(app.messageLine, "");
    EXPECT_EQ(app.piece.counterpointShown, 1);
    const auto heads = std::ranges::count_if(Marks(), [](const Mark& m) { return m.text == "w"; });
    EXPECT_EQ(heads, 4 + 3) << "the cantus and the soprano of positions 1 to 3";
}

// Switching partial results on while a cantus is being typed draws no soprano and leaves the
// entry position where it is, so that the next note goes where the marker stands.
TEST_F(DisplayTogglesTest, PartialResultsKeepTheEntryPosition) {
    toolkit.ChooseMenuItem("Ion3");
    toolkit.Command("Conv");
    toolkit.Command("RSET");
    Type("C");
    Type("E");
    toolkit.ChooseMenuItem("intH");
    toolkit.ChooseMenuItem("intM");
    toolkit.ClearLogs();
    EXPECT_EQ(toolkit.ChooseMenuItem("wtch"), noErr);
    EXPECT_EQ(Marks(), (std::vector<Mark>{Fill({60, 279, 675, 17}, kWhite),
                                          Fill({60, 262, 675, 17}, kWhite)}));
    EXPECT_EQ(app.piece.playHead, 3);
    Type("G");
    EXPECT_EQ(Cantus(3).pitch, 55);
    EXPECT_EQ(Cantus(1).pitch, 48);
}

}  // namespace
}  // namespace discant
