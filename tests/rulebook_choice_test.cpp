#include <gtest/gtest.h>

#include "app/state_dump.h"
#include "editing/line_draw_choice.h"
#include "engine/model_draw.h"
#include "engine/violations.h"
#include "storage/remembered_options.h"
#include "storage/rule_preferences.h"
#include "tests/support/started_app.h"
#include "view/score_layout.h"

namespace discant {
namespace {

using testing::StartedApp;

class RulebookChoiceTest : public ::testing::Test, public StartedApp {
  protected:
    testing::RecordingWindow& Rules() { return toolkit.Latest("RulesWindow"); }
    testing::RecordingControl& Box(int n) { return Rules().ControlAt({"RULE", n}); }
    void Choose(Rulebook book) {
        Rules().ControlAt({"RULB", 1}).Choose(static_cast<std::int32_t>(book) + 1);
    }
    void Click(int n) { Box(n).Click(); }
    static constexpr int kOk = 100, kCancel = 101, kDefaults = 104;
};

// The pop-up shows a rulebook's rules in the boxes, with their explanations; OK puts it in force
// with the switches as edited, and Cancel keeps what was in force.
TEST_F(RulebookChoiceTest, ThePopUpShowsARulebookAndOkPutsItInForce) {
    toolkit.ChooseMenuItem("Rule");
    EXPECT_EQ(Rules().ControlAt({"RULB", 1}).Value(), 1);
    EXPECT_EQ(Box(26).Title(), "No direct octaves");
    EXPECT_NE(Box(26).HelpText().find("same way into an octave"), std::string::npos);

    Choose(Rulebook::Textbook);
    EXPECT_EQ(app.rules.shownRulebook, Rulebook::Textbook);
    EXPECT_EQ(app.rules.rulebook, Rulebook::Classic) << "not in force before OK";
    EXPECT_EQ(Box(26).Title(), "No parallel fifths or octaves");
    EXPECT_EQ(Box(26).HelpText(),
              "Rule 26. " + std::string(FindRule(Rulebook::Textbook, 26)->explanation));
    EXPECT_EQ(Box(5).Value(), 0) << "the single climax is off by default";
    EXPECT_FALSE(Box(11).IsShown()) << "a number without a Textbook rule";
    Click(kCancel);
    EXPECT_EQ(app.rules.rulebook, Rulebook::Classic);
    EXPECT_EQ(app.rules.kRulesCheckBox, DefaultRuleSwitches());

    toolkit.ChooseMenuItem("Rule");
    EXPECT_EQ(Box(26).Title(), "No direct octaves") << "the window shows the rulebook in force";
    Choose(Rulebook::Textbook);
    Click(5);  // the single climax on
    Click(kOk);
    EXPECT_EQ(app.rules.rulebook, Rulebook::Textbook);
    RuleSwitchSet expected = DefaultSwitches(Rulebook::Textbook);
    expected[5] = 1;
    EXPECT_EQ(app.rules.kRulesCheckBox, expected);
    EXPECT_EQ(StateDump(app)["rulebook"], "textbook");
    EXPECT_EQ(StateDump(app)["kRulesCheckBox"][5], 1);

    // Back to Classic and its switches as they were; Defaults puts the shown rulebook's in force.
    toolkit.ChooseMenuItem("Rule");
    Choose(Rulebook::Classic);
    EXPECT_EQ(app.rules.kRulesTempCheckBox, DefaultRuleSwitches());
    Choose(Rulebook::Textbook);
    EXPECT_EQ(app.rules.kRulesTempCheckBox, expected);
    Click(kDefaults);
    EXPECT_EQ(app.rules.rulebook, Rulebook::Textbook);
    EXPECT_EQ(app.rules.kRulesCheckBox, DefaultSwitches(Rulebook::Textbook));
}

// A solve follows the rulebook in force: Fux's Dorian cantus gets a soprano that passes the
// Textbook check, and the interval row names its last octave "P8".
TEST_F(RulebookChoiceTest, SolvingUsesTheRulebookInForce) {
    toolkit.ChooseMenuItem("Rule");
    Choose(Rulebook::Textbook);
    Click(kOk);
    ASSERT_EQ(toolkit.ChooseMenuItem("intH"), noErr);
    ASSERT_EQ(toolkit.Command("Dor1"), noErr);
    ASSERT_EQ(toolkit.SendCommand(&Main(), {"Conv"}), noErr);
    ASSERT_EQ(app.piece.counterpointShown, 1);
    std::vector<std::int16_t> soprano;
    for (int p = 1; p <= app.piece.lengthOfPiece; ++p) soprano.push_back(Soprano(p).pitch);
    const SearchProblem problem =
        ProblemOf(app.piece, app.rules.kRulesCheckBox, Rulebook::Textbook);
    EXPECT_EQ(CheckSoprano(problem, soprano), std::vector<Violation>{});
    EXPECT_TRUE(toolkit.beeps.empty());
    int octaves = 0;
    for (const testing::Mark& mark : Main().canvas.marks) octaves += mark.text == "P8 ";
    EXPECT_GE(octaves, 1);
}

// The Solutions pop-up: under Classic it stays on Any line, beeps at Model line and says why;
// under Textbook it starts on Model line, and Solve draws the model line; the choice outlives
// the program.
TEST_F(RulebookChoiceTest, SolutionsAreModelLinesUnderTextbookAndClassicKeepsItsOwn) {
    testing::RecordingControl& solutions = Main().ControlAt(kDrawCtrlID);
    EXPECT_EQ(solutions.Value(), 1);
    EXPECT_NE(solutions.HelpText().find("Classic rulebook draws"), std::string::npos);
    solutions.Choose(2);
    EXPECT_EQ(toolkit.BeepCount(), 1);
    EXPECT_EQ(solutions.Value(), 1);
    EXPECT_EQ(StateDump(app)["draw"], "uniform");

    toolkit.ChooseMenuItem("Rule");
    Choose(Rulebook::Textbook);
    Click(kOk);
    EXPECT_EQ(solutions.Value(), 2);
    EXPECT_EQ(solutions.HelpText().find("Classic"), std::string::npos) << solutions.HelpText();
    EXPECT_EQ(StateDump(app)["draw"], "model");
    ASSERT_EQ(toolkit.Command("Dor1"), noErr);
    const SearchProblem problem =
        ProblemOf(app.piece, app.rules.kRulesCheckBox, Rulebook::Textbook);
    ASSERT_EQ(toolkit.SendCommand(&Main(), {"Conv"}), noErr);
    RandomSource seeded(1);  // the seed the started program's search has
    const SearchOutcome model = ModelLineDrawer(problem).Draw(seeded);
    for (int p = 1; p <= app.piece.lengthOfPiece; ++p)
        EXPECT_EQ(Soprano(p).pitch, model.soprano[static_cast<std::size_t>(p)]) << "bar " << p;

    solutions.Choose(1);
    EXPECT_EQ(StateDump(app)["draw"], "uniform");
    EXPECT_EQ(preferences.Read(kLineDrawKey).number, 0);
    testing::RecordingToolkit again;
    Application restarted(again, &preferences);
    StartUp(restarted, {});
    EXPECT_EQ(restarted.draw, LineDraw::Uniform);
    EXPECT_EQ(again.Latest("MainWindow").ControlAt(kDrawCtrlID).Value(), 1);
}

// Penta is the Classic rulebook's: the Textbook reads a pentatonic cantus as Modal does. Putting
// Textbook in force makes a Penta piece Modal, and the pop-up refuses Penta with a beep.
TEST_F(RulebookChoiceTest, TextbookOffersNoPentaOfItsOwn) {
    testing::RecordingControl& mode = Main().ControlAt(ModeCtrlID);
    mode.Choose(kPenta + 1);
    ASSERT_EQ(app.piece.mode, kPenta);
    toolkit.ChooseMenuItem("Rule");
    Choose(Rulebook::Textbook);
    Click(kOk);
    EXPECT_EQ(app.piece.mode, kModal);
    EXPECT_EQ(mode.Value(), kModal + 1);
    mode.Choose(kPenta + 1);
    EXPECT_EQ(toolkit.BeepCount(), 1);
    EXPECT_EQ(mode.Value(), kModal + 1);
    mode.Choose(kDorian + 1);
    EXPECT_EQ(app.piece.mode, kDorian);
}

// The rulebook and its switches outlive the program under keys of their own.
TEST_F(RulebookChoiceTest, TheChoiceIsKeptAndRestoredAtStart) {
    toolkit.ChooseMenuItem("Rule");
    Choose(Rulebook::Textbook);
    Click(20);  // unisons between the ends rule off
    Click(kOk);
    EXPECT_EQ(preferences.Read(kRulebookKey).number, 1);

    testing::RecordingToolkit again;
    Application restarted(again, &preferences);
    StartUp(restarted, {});
    EXPECT_EQ(restarted.rules.rulebook, Rulebook::Textbook);
    RuleSwitchSet expected = DefaultSwitches(Rulebook::Textbook);
    expected[20] = 0;
    EXPECT_EQ(restarted.rules.kRulesCheckBox, expected);
    EXPECT_EQ(again.Latest("RulesWindow").ControlAt({"RULE", 20}).Title(),
              "No unison between the ends");

    // A store without the keys, or with a value of the wrong kind, starts with Classic.
    MemoryPreferenceStore odd;
    odd.Write(kRulebookKey, 7);
    RuleSwitches rules;
    EXPECT_FALSE(LoadRuleChoice(odd, rules));
    EXPECT_EQ(rules.rulebook, Rulebook::Classic);
}

// The Textbook's rules numbered from thirty on are kept too; a store written before they existed
// leaves them as they were.
TEST(RuleChoiceStore, KeepsEveryRuleNumberAndToleratesAnOlderStore) {
    RuleSwitches saved;
    saved.rulebook = Rulebook::Textbook;
    for (int n : {1, 29, 30, 45, 59, 60, kRuleNumberLimit - 1})
        saved.Kept(Rulebook::Textbook)[static_cast<std::size_t>(n)] = 1;
    MemoryPreferenceStore store;
    SaveRuleChoice(store, saved);
    RuleSwitches loaded;
    ASSERT_TRUE(LoadRuleChoice(store, loaded));
    EXPECT_EQ(loaded.kRulesCheckBox, saved.Kept(Rulebook::Textbook));

    MemoryPreferenceStore older;
    older.Write(kRulebookKey, 1);
    older.Write(kTextbookRulesKey, 1 << 3);
    RuleSwitches kept;
    kept.Kept(Rulebook::Textbook)[45] = 1;
    ASSERT_TRUE(LoadRuleChoice(older, kept));
    EXPECT_TRUE(RuleOn(kept.kRulesCheckBox, 3));
    EXPECT_TRUE(RuleOn(kept.kRulesCheckBox, 45)) << "a later rule keeps its switch";
}

}  // namespace
}  // namespace discant
