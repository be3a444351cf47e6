#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>

#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::RecordingWindow;
using testing::StartedApp;

RuleSwitchSet AllSwitches(std::uint8_t value) {
    RuleSwitchSet set;
    set.fill(value);
    return set;
}

RuleSwitchSet DefaultsWith(int rule, std::uint8_t value) {
    RuleSwitchSet set = DefaultRuleSwitches();
    set[static_cast<std::size_t>(rule)] = value;
    return set;
}

// The menu item "Rule", or a click on a box ("15") or a button ("ok", "not!", "SetA", "ClrA",
// "Dflt") of the rules window.
void Do(StartedApp& started, std::string_view step) {
    static const std::map<std::string_view, int> kButtons = {
        {"ok", 100}, {"not!", 101}, {"SetA", 102}, {"ClrA", 103}, {"Dflt", 104}};
    RecordingWindow& rules = started.toolkit.Latest("RulesWindow");
    if (step == "Rule") {
        started.toolkit.ChooseMenuItem("Rule");
    } else if (const auto button = kButtons.find(step); button != kButtons.end()) {
        rules.ControlAt({"RULE", button->second}).Click();
    } else {
        rules.ControlAt({"RULE", std::stoi(std::string(step))}).Click();
    }
}

class RulesWindowTest : public ::testing::Test, public StartedApp {
  protected:
    RecordingWindow& Rules() { return toolkit.Latest("RulesWindow"); }
    int Box(int n) { return Rules().ControlAt({"RULE", n}).Value(); }
    RuleSwitchSet& InForce() { return app.rules.kRulesCheckBox; }
    RuleSwitchSet& Edited() { return app.rules.kRulesTempCheckBox; }
};

// "Rule" starts the edited set from the switches in force and shows them in the boxes, in front.
TEST_F(RulesWindowTest, RuleShowsTheSwitchesInForce) {
    InForce() = DefaultsWith(kMRulesNoSkipOctPlus, 0);
    InForce()[kHRulesUnisons] = 1;
    Edited() = AllSwitches(0);
    EXPECT_EQ(toolkit.ChooseMenuItem("Rule"), noErr);
    EXPECT_TRUE(app.rulesWindow->IsVisible());
    EXPECT_EQ(toolkit.FrontWindow(), app.rulesWindow.get());
    EXPECT_EQ(Edited(), InForce());
    for (const RuleInfo& rule : RuleCatalogue())
        EXPECT_EQ(Box(rule.number), RuleOn(InForce(), rule.number)) << rule.number;
}

// Only "ok" and "Dflt" change the switches in force; "not!" and the close box only hide.
TEST_F(RulesWindowTest, OnlyOkAndDefaultsChangeTheSwitchesInForce) {
    RuleSwitchSet allBut15 = AllSwitches(1);
    allBut15[kMRulesNoSkipOctPlus] = 0;
    struct Case {
        std::vector<std::string_view> steps;
        RuleSwitchSet inForce;
        bool shown;
    };
    const Case cases[] = {
        {{"Rule", "15", "ok"}, DefaultsWith(kMRulesNoSkipOctPlus, 0), false},
        {{"Rule", "15", "not!", "Rule", "ok"}, DefaultRuleSwitches(), false},
        {{"Rule", "15", "20"}, DefaultRuleSwitches(), true},
        {{"Rule", "20", "ok"}, DefaultsWith(kHRulesUnisons, 1), false},
        {{"Rule", "ClrA", "ok"}, AllSwitches(0), false},
        {{"Rule", "SetA", "ok"}, AllSwitches(1), false},
        {{"Rule", "SetA", "15", "ok"}, allBut15, false},
        {{"Rule", "ClrA", "ok", "Rule", "Dflt", "not!"}, DefaultRuleSwitches(), false},
        {{"Rule", "ClrA", "Dflt"}, DefaultRuleSwitches(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.steps));
        StartedApp fresh;
        for (std::string_view step : c.steps) Do(fresh, step);
        EXPECT_EQ(fresh.app.rules.kRulesCheckBox, c.inForce);
        EXPECT_EQ(fresh.app.rulesWindow->IsVisible(), c.shown);
        EXPECT_TRUE(fresh.toolkit.beeps.empty());
    }
}

// The boxes follow the edited set: "SetA" and "ClrA" tick and clear them all, "Dflt" shows the
// defaults and leaves the window open.
TEST_F(RulesWindowTest, TheBoxesShowTheEditedSet) {
    Do(*this, "Rule");
    Do(*this, "ClrA");
    EXPECT_EQ(Edited(), AllSwitches(0));
    for (const RuleInfo& rule : RuleCatalogue()) EXPECT_EQ(Box(rule.number), 0) << rule.number;
    Do(*this, "SetA");
    EXPECT_EQ(Edited(), AllSwitches(1));
    for (const RuleInfo& rule : RuleCatalogue()) EXPECT_EQ(Box(rule.number), 1) << rule.number;
    Do(*this, "18");
    EXPECT_EQ(Box(kMRulesNoChrom), 0);
    EXPECT_EQ(Edited()[kMRulesNoChrom], 0);
    EXPECT_EQ(InForce(), DefaultRuleSwitches());
    Do(*this, "Dflt");
    EXPECT_EQ(Edited(), DefaultRuleSwitches());
    EXPECT_EQ(Box(kMRulesNoChrom), 1);
    EXPECT_EQ(Box(kHRulesUnisons), 0);
    EXPECT_TRUE(app.rulesWindow->IsVisible());
}

// The five buttons' commands are the window's; a box's own command and the menu's commands go on
// to the application, which still answers them while the rules window is in front.
TEST_F(RulesWindowTest, OtherCommandsPassOnToTheApplication) {
    Do(*this, "Rule");
    for (FourCC command : std::initializer_list<FourCC>{"SetA", "ClrA", "Dflt"})
        EXPECT_EQ(app.rulesHandler({command}), noErr) << command.String();
    EXPECT_EQ(app.rulesHandler({"rchk", &Rules().ControlAt({"RULE", 16})}), eventNotHandledErr);
    EXPECT_EQ(app.rulesHandler({"Conv"}), eventNotHandledErr);
    // A button's number lies outside the rules' numbers and changes no rule.
    const RuleSwitchSet before = Edited();
    EXPECT_EQ(app.rulesHandler({"zzzz", &Rules().ControlAt({"RULE", 102})}), eventNotHandledErr);
    EXPECT_EQ(Edited(), before);

    EXPECT_EQ(toolkit.ChooseMenuItem("intH"), noErr);
    EXPECT_TRUE(app.display.showHIntervals);
    EXPECT_EQ(app.rulesHandler({"not!"}), noErr);
    EXPECT_FALSE(app.rulesWindow->IsVisible());
}

// The window is made once; its close box hides it like "not!", and "Rule" shows it again.
TEST_F(RulesWindowTest, ClosingOnlyHidesTheWindow) {
    Do(*this, "Rule");
    Do(*this, "15");
    Rules().Close();
    EXPECT_FALSE(app.rulesWindow->IsVisible());
    EXPECT_EQ(InForce(), DefaultRuleSwitches());
    Do(*this, "Rule");
    EXPECT_TRUE(app.rulesWindow->IsVisible());
    EXPECT_EQ(Box(kMRulesNoSkipOctPlus), 1);
    EXPECT_EQ(toolkit.WindowsMade("RulesWindow"), 1);
}

// The boxes are built from the catalogue, not listed in the definition: every rule of each
// rulebook has one box, numbered as the rule, in the group of its family, by number; a number
// that names no rule has none.
TEST_F(RulesWindowTest, EveryRuleHasABoxInItsFamily) {
    pugi::xml_document doc;
    const std::string path = testing::RecordingToolkit::DefaultResourcesDir() + "/RulesWindow.ui";
    ASSERT_TRUE(doc.load_file(path.c_str()));
    EXPECT_TRUE(doc.select_nodes("//widget[@class='QCheckBox']").empty())
        << "the definition lists boxes the catalogue owns";
    std::map<int, int> groupOf;
    for (const auto& [group, numbers] : Rules().added) {
        EXPECT_EQ(group.signature, FourCC("RULG"));
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end(),
                                   [](ControlID a, ControlID b) { return a.id < b.id; }));
        for (ControlID box : numbers) {
            EXPECT_EQ(box.signature, FourCC("RULE"));
            EXPECT_TRUE(groupOf.emplace(box.id, group.id).second) << "two boxes " << box.id;
        }
    }
    std::map<int, int> named;
    for (Rulebook book : kRulebooks) {
        for (const RuleEntry& rule : RulesOf(book)) {
            SCOPED_TRACE(std::string(RulebookName(book)) + " rule " + std::to_string(rule.number));
            ASSERT_TRUE(groupOf.contains(rule.number));
            EXPECT_EQ(groupOf[rule.number], static_cast<int>(rule.family) + 1);
            named[rule.number] = 1;
        }
    }
    EXPECT_EQ(groupOf.size(), named.size());
}

// Each rulebook shows its own boxes only, labelled and explained by the catalogue; Strict is a
// choice beside Defaults where the rulebook has a Strict set, and puts it in force at once.
TEST_F(RulesWindowTest, TheRulebookShownDecidesWhichBoxesShow) {
    Do(*this, "Rule");
    for (Rulebook book : kRulebooks) {
        Rules().ControlAt({"RULB", 1}).Choose(static_cast<std::int32_t>(book) + 1);
        SCOPED_TRACE(std::string(RulebookName(book)));
        for (int n = 0; n < kRuleNumberLimit; ++n) {
            Control* box = Rules().FindControl({"RULE", n});
            const RuleEntry* rule = FindRule(book, n);
            if (box == nullptr) continue;
            EXPECT_EQ(box->IsShown(), rule != nullptr) << n;
            if (rule != nullptr) {
                EXPECT_EQ(box->Title(), RuleLabel(*rule)) << n;
            }
        }
        EXPECT_EQ(Rules().ControlAt({"RULE", 105}).IsShown(), book == Rulebook::Textbook);
    }
    Rules().ControlAt({"RULE", 105}).Click();
    EXPECT_EQ(app.rules.rulebook, Rulebook::Textbook);
    EXPECT_EQ(InForce(), *StrictSwitches(Rulebook::Textbook));
    EXPECT_EQ(Box(31), 1);
    EXPECT_TRUE(app.rulesWindow->IsVisible());
}

}  // namespace
}  // namespace discant
