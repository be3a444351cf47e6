/*
 * Runs the rules window, where ticks change an edited copy of the switches and leave the active
 * set alone. ConfirmRules, PutDefaultRulesInForce and PutStrictRulesInForce make a set active, and
 * each finishes with AfterRulesInForce so that the stored rules, the piece and the tutor follow.
 * Showing the window or choosing a rulebook reloads the edited copy.
 */
#include "app/rules_window.h"

#include "app/application.h"
#include "app/command_table.h"
#include "app/rules_defaults.h"
#include "editing/counterpoint_place.h"
#include "editing/line_draw_choice.h"
#include "editing/tutor_commands.h"

namespace discant {

namespace {

void SetAll(Session& session, bool on) {
    // Covers numbers whose box is hidden or absent, and changes the switches even without a
    // window.
    for (int n = 0; n < kRuleNumberLimit; ++n) {
        if (session.rulesWindow) SetCheckbox(*session.rulesWindow, n, on);
        session.rules.kRulesTempCheckBox[static_cast<std::size_t>(n)] = on ? 1 : 0;
    }
}

// The switches just put in force are kept and govern the piece and the tutor's answers.
void AfterRulesInForce(Session& session) {
    // The callback is optional; without one the rules are just not kept.
    if (session.keepRules) session.keepRules();
    FitPieceToRulebook(session);
    ShowLineDraw(session);
    KeepTutorAnswersCurrent(session);
}

}  // namespace

OSStatus RulesWindowCommandHandler::operator()(const CommandEvent& event) {
    // Buttons share the "RULE" signature with the boxes, so the number has to tell them apart.
    if (event.control != nullptr && event.control->ID().signature == FourCC("RULE")) {
        const int n = event.control->ID().id;
        if (IsRuleBox(n))
            app_.rules.kRulesTempCheckBox[static_cast<std::size_t>(n)] =
                event.control->Value() != 0 ? 1 : 0;
    }
    return RunCommand(app_, event, CommandScope::RulesWindow);
}

void TickAllRules(Session& session) {
    SetAll(session, true);
}

void ClearAllRules(Session& session) {
    SetAll(session, false);
}

void ShowChosenRulebook(Session& session, const CommandEvent& event) {
    RuleSwitches& rules = session.rules;
    // The boxes show the chosen rulebook with its switches as last put in force.
    if (event.control != nullptr)
        rules.shownRulebook = event.control->Value() == 2 ? Rulebook::Textbook : Rulebook::Classic;
    // Unconfirmed ticks are dropped here: tick a box under Classic, choose Textbook, then Classic
    // again, and the tick is gone.
    rules.kRulesTempCheckBox = rules.rulebook == rules.shownRulebook
                                   ? rules.kRulesCheckBox
                                   : rules.Kept(rules.shownRulebook);
    reflectCheckboxState(session);
}

void PutDefaultRulesInForce(Session& session) {
    setDefaultRulesControls(session);
    AfterRulesInForce(session);
}

void PutStrictRulesInForce(Session& session) {
    // Without a Strict set nothing has changed, so the follow-up work is skipped.
    if (!setStrictRulesControls(session)) return;
    AfterRulesInForce(session);
}

void ConfirmRules(Session& session) {
    RuleSwitches& rules = session.rules;
    // Must precede the Kept line below, which files the switches under the rulebook now in force.
    rules.rulebook = rules.shownRulebook;
    rules.kRulesCheckBox = rules.kRulesTempCheckBox;
    rules.Kept(rules.rulebook) = rules.kRulesCheckBox;
    if (session.rulesWindow) session.rulesWindow->Hide();
    AfterRulesInForce(session);
}

void CancelRules(Session& session) {
    // The edited set keeps its abandoned ticks until ShowRulesWindow overwrites it.
    if (session.rulesWindow) session.rulesWindow->Hide();
}

void ShowRulesWindow(Session& session) {
    if (!session.rulesWindow) return;
    session.rulesWindow->Show();
    // Both are reset before the refresh, which draws the boxes from them.
    session.rules.shownRulebook = session.rules.rulebook;
    session.rules.kRulesTempCheckBox = session.rules.kRulesCheckBox;
    reflectCheckboxState(session);
    session.rulesWindow->Select();
}

}  // namespace discant
