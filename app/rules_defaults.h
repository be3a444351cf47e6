#pragma once

#include "editing/session.h"

namespace discant {

// Sets the check box "RULE" n of the rules window, when it has one.
void SetCheckbox(Window& rulesWindow, int number, bool on);

// Every check box shows the switch in force of its rule.
void reflectCheckboxState(Session& session);

// Puts the default rules in force and in the edited set (every switch on, unisons off) and shows
// them in the rules window's check boxes.
void setDefaultRulesControls(Session& session);

}  // namespace discant
