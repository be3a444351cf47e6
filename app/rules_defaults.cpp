#include "app/rules_defaults.h"

#include <string>

namespace discant {

namespace {

constexpr ControlID kRulebookPopUp{FourCC("RULB"), 1};

// A box whose number names no rule of the rulebook shown says so; its switch changes nothing.
void Label(Window& rulesWindow, Rulebook rulebook, int number) {
    Control* box = rulesWindow.FindControl({"RULE", number});
    if (box == nullptr) return;
    const RuleEntry* rule = FindRule(rulebook, number);
    box->SetTitle(rule != nullptr ? RuleLabel(*rule) : "(no rule)");
    box->SetHelpText(rule != nullptr
                         ? "Rule " + std::to_string(number) + ". " + std::string(rule->explanation)
                         : "No rule of this rulebook has this number.");
}

}  // namespace

void SetCheckbox(Window& rulesWindow, int number, bool on) {
    if (Control* box = rulesWindow.FindControl({"RULE", number})) box->SetValue(on ? 1 : 0);
}

void reflectCheckboxState(Session& session) {
    if (!session.rulesWindow) return;
    const Rulebook shown = session.rules.shownRulebook;
    if (Control* popUp = session.rulesWindow->FindControl(kRulebookPopUp))
        popUp->SetValue(static_cast<std::int32_t>(shown) + 1);
    for (int n = 0; n < kRuleNumberLimit; ++n) {
        Label(*session.rulesWindow, shown, n);
        SetCheckbox(*session.rulesWindow, n, RuleOn(session.rules.kRulesTempCheckBox, n));
    }
}

void setDefaultRulesControls(Session& session) {
    RuleSwitches& rules = session.rules;
    rules.rulebook = rules.shownRulebook;
    rules.Kept(rules.rulebook) = DefaultSwitches(rules.rulebook);
    rules.kRulesTempCheckBox = rules.Kept(rules.rulebook);
    rules.kRulesCheckBox = rules.Kept(rules.rulebook);
    reflectCheckboxState(session);
}

}  // namespace discant
