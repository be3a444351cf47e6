#pragma once

#include "editing/session.h"

namespace discant {

// Whether "RULE" n is a rule's check box rather than one of the buttons.
bool IsRuleBox(int number);

// Builds the rules window's check boxes from the catalogue: one per number that a rulebook names,
// in the group box of its family ("RULG" 1 melodic, 2 harmonic, 3 voice leading), by number.
void BuildRuleBoxes(Window& rulesWindow);

// Sets the check box "RULE" n of the rules window, when it has one.
void SetCheckbox(Window& rulesWindow, int number, bool on);

// The rules window shows the rulebook chosen in its pop-up: the boxes of that rulebook's rules
// carry their labels, explanations and edited switches; the others are hidden, and so is the
// Strict button of a rulebook without a Strict set.
void reflectCheckboxState(Session& session);

// Puts the default rules of the rulebook shown in force and in the edited set (under Classic every
// switch on, unisons off) and shows them in the rules window's check boxes.
void setDefaultRulesControls(Session& session);
// The same with the Strict set; false, changing nothing, when the rulebook shown has none.
bool setStrictRulesControls(Session& session);

}  // namespace discant
