/*
 * Builds the rule check boxes, labels them for the rulebook being shown, and puts default or
 * Strict switch sets in force. The boxes are made once per rule number and shared by the
 * rulebooks; reflectCheckboxState then shows, hides, titles and ticks them from shownRulebook and
 * the edited set. Code that changes either of those calls it afterwards to bring the window up to
 * date.
 */
#include "app/rules_defaults.h"

#include <string>
#include <string_view>

#include "engine/species/species_rules.h"

namespace discant {

namespace {

constexpr ControlID kRulebookPopUp{FourCC("RULB"), 1};
constexpr ControlID kStrictButton{FourCC("RULE"), 105};
constexpr FourCC kBoxCommand("rchk");

// The group box of a family.
ControlID GroupOf(RuleFamily family) {
    // Group ids start at 1, so the family with value 0 goes into "RULG" 1.
    return {FourCC("RULG"), static_cast<int>(family) + 1};
}

// The rule of that number in the rulebook shown, which the box carries; a number that names no
// rule of it has its box hidden.
void Label(Window& rulesWindow, Rulebook rulebook, int number) {
    Control* box = rulesWindow.FindControl({"RULE", number});
    if (box == nullptr) return;
    const RuleEntry* rule = FindRule(rulebook, number);
    // Hiding comes before the early return, so a box left from the other rulebook does not stay
    // visible with its old title.
    box->SetShown(rule != nullptr);
    if (rule == nullptr) return;
    box->SetTitle(RuleLabel(*rule));
    // The melodic rules say how they read the later species too.
    const std::string_view later =
        rulebook == Rulebook::Textbook ? LaterSpeciesReading(number) : std::string_view{};
    box->SetHelpText("Rule " + std::to_string(number) + ". " + std::string(rule->explanation) +
                     (later.empty() ? "" : " " + std::string(later)));
}

// The rulebook is switched first because Kept is then asked for that rulebook's set. The kept,
// edited and active sets all end up equal, and the window is refreshed last because it reads the
// edited one.
void PutInForce(Session& session, const RuleSwitchSet& switches) {
    RuleSwitches& rules = session.rules;
    rules.rulebook = rules.shownRulebook;
    rules.Kept(rules.rulebook) = switches;
    rules.kRulesTempCheckBox = switches;
    rules.kRulesCheckBox = switches;
    reflectCheckboxState(session);
}

}  // namespace

bool IsRuleBox(int number) {
    // The rules window indexes its switch set with this number, so the range also keeps that
    // access in bounds.
    return number >= 0 && number < kRuleNumberLimit;
}

void BuildRuleBoxes(Window& rulesWindow) {
    for (int n = 0; n < kRuleNumberLimit; ++n) {
        for (Rulebook book : kRulebooks) {
            if (const RuleEntry* rule = FindRule(book, n)) {
                // The first rulebook that names the number decides the group, and the break keeps
                // a number named by two rulebooks from getting two boxes. Titles come later, from
                // Label.
                rulesWindow.AddCheckBox(GroupOf(rule->family), {"RULE", n}, kBoxCommand);
                break;
            }
        }
    }
}

void SetCheckbox(Window& rulesWindow, int number, bool on) {
    if (Control* box = rulesWindow.FindControl({"RULE", number})) box->SetValue(on ? 1 : 0);
}

void reflectCheckboxState(Session& session) {
    if (!session.rulesWindow) return;
    const Rulebook shown = session.rules.shownRulebook;
    if (Control* popUp = session.rulesWindow->FindControl(kRulebookPopUp))
        popUp->SetValue(static_cast<std::int32_t>(shown) + 1);
    if (Control* strict = session.rulesWindow->FindControl(kStrictButton))
        strict->SetShown(StrictSwitches(shown).has_value());
    // Hidden boxes get their switch value too, and numbers without a box are passed over.
    for (int n = 0; n < kRuleNumberLimit; ++n) {
        Label(*session.rulesWindow, shown, n);
        SetCheckbox(*session.rulesWindow, n, RuleOn(session.rules.kRulesTempCheckBox, n));
    }
}

void setDefaultRulesControls(Session& session) {
    PutInForce(session, DefaultSwitches(session.rules.shownRulebook));
}

bool setStrictRulesControls(Session& session) {
    const std::optional<RuleSwitchSet> strict = StrictSwitches(session.rules.shownRulebook);
    if (!strict) return false;
    PutInForce(session, *strict);
    return true;
}

}  // namespace discant
