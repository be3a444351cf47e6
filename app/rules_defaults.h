#pragma once

#include "editing/session.h"

namespace discant {

// Sets the check box "RULE" n of the rules window, when it has one.
void SetCheckbox(Window& rulesWindow, int number, bool on);

// The rules window shows the rulebook chosen in its pop-up: every check box carries that
// rulebook's rule of its number (label and explanation) and the edited switch.
void reflectCheckboxState(Session& session);

// Puts the default rules of the rulebook shown in force and in the edited set (under Classic every
// switch on, unisons off) and shows them in the rules window's check boxes.
void setDefaultRulesControls(Session& session);

}  // namespace discant
