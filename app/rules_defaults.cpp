#include "app/rules_defaults.h"

namespace discant {

void SetCheckbox(Window& rulesWindow, int number, bool on) {
    if (Control* box = rulesWindow.FindControl({"RULE", number})) box->SetValue(on ? 1 : 0);
}

void reflectCheckboxState(Session& session) {
    if (!session.rulesWindow) return;
    for (int n = 0; n < TOTL_CHKBXS; ++n)
        SetCheckbox(*session.rulesWindow, n, RuleOn(session.rules.kRulesCheckBox, n));
}

void setDefaultRulesControls(Session& session) {
    session.rules.kRulesTempCheckBox = DefaultRuleSwitches();
    session.rules.kRulesCheckBox = DefaultRuleSwitches();
    reflectCheckboxState(session);
}

}  // namespace discant
