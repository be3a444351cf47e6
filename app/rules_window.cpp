#include "app/rules_window.h"

#include "app/rules_defaults.h"
#include "editing/counterpoint_place.h"
#include "editing/tutor_commands.h"

namespace discant {

namespace {

// A control numbered within this range is a rule's check box; the buttons lie outside it.
constexpr int kFirstRuleBox = 1;
constexpr int kLastRuleBox = 29;

}  // namespace

OSStatus RulesWindowCommandHandler::operator()(const CommandEvent& event) {
    RuleSwitches& rules = session_.rules;
    if (event.control != nullptr && event.control->ID().signature == FourCC("RULE")) {
        const int n = event.control->ID().id;
        if (n >= kFirstRuleBox && n <= kLastRuleBox)
            rules.kRulesTempCheckBox[static_cast<std::size_t>(n)] =
                event.control->Value() != 0 ? 1 : 0;
    }

    status = noErr;
    const FourCC command = event.command;
    if (command == FourCC("SetA")) {
        SetAll(true);
    } else if (command == FourCC("ClrA")) {
        SetAll(false);
    } else if (command == FourCC("Rbok")) {
        // The boxes show the chosen rulebook with its switches as last put in force.
        if (event.control != nullptr) {
            rules.shownRulebook =
                event.control->Value() == 2 ? Rulebook::Textbook : Rulebook::Classic;
        }
        rules.kRulesTempCheckBox = rules.rulebook == rules.shownRulebook
                                       ? rules.kRulesCheckBox
                                       : rules.Kept(rules.shownRulebook);
        reflectCheckboxState(session_);
    } else if (command == FourCC("Dflt")) {
        setDefaultRulesControls(session_);
        if (session_.keepRules) session_.keepRules();
        FitPieceToRulebook(session_);
        KeepTutorAnswersCurrent(session_);
    } else if (command == FourCC("ok  ")) {
        rules.rulebook = rules.shownRulebook;
        rules.kRulesCheckBox = rules.kRulesTempCheckBox;
        rules.Kept(rules.rulebook) = rules.kRulesCheckBox;
        if (session_.keepRules) session_.keepRules();
        if (session_.rulesWindow) session_.rulesWindow->Hide();
        FitPieceToRulebook(session_);
        KeepTutorAnswersCurrent(session_);
    } else if (command == FourCC("not!")) {
        if (session_.rulesWindow) session_.rulesWindow->Hide();
    } else {
        status = eventNotHandledErr;
    }
    return status;
}

void RulesWindowCommandHandler::SetAll(bool on) {
    for (int n = 0; n < kRuleNumberLimit; ++n) {
        if (session_.rulesWindow) SetCheckbox(*session_.rulesWindow, n, on);
        session_.rules.kRulesTempCheckBox[static_cast<std::size_t>(n)] = on ? 1 : 0;
    }
}

void ShowRulesWindow(Session& session) {
    if (!session.rulesWindow) return;
    session.rulesWindow->Show();
    session.rules.shownRulebook = session.rules.rulebook;
    session.rules.kRulesTempCheckBox = session.rules.kRulesCheckBox;
    reflectCheckboxState(session);
    session.rulesWindow->Select();
}

}  // namespace discant
