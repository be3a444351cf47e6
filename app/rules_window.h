#pragma once

// The rules window: a "Rulebook" pop-up ("RULB" 1, command "Rbok") choosing the rulebook shown,
// one check box per rule number ("RULE" n, built from the catalogue into the group box of its
// family) editing a copy of that rulebook's switches, and six buttons. "ok  " puts the rulebook
// shown and its edited set in force and hides the window, "not!" only hides it, "SetA" and
// "ClrA" tick or clear every box, "Dflt" and "Strc" put the defaults or the Strict set of the
// rulebook shown in force at once. The buttons' commands are rows of the command table. The
// window is made once at start-up and hidden, never destroyed.

#include "editing/session.h"
#include "view/toolkit.h"

namespace discant {

class Application;

class RulesWindowCommandHandler {
  public:
    explicit RulesWindowCommandHandler(Application& app) : app_(app) {}

    // A check box's value goes into the edited set first, whatever the command. noErr for the
    // buttons' commands, eventNotHandledErr for the rest (the boxes' own included).
    OSStatus operator()(const CommandEvent& event);

  private:
    Application& app_;
};

// "Rule": shows the window with the switches in force in the edited set and the boxes, in front.
void ShowRulesWindow(Session& session);

// The rules window's buttons, which the command table runs.
void TickAllRules(Session& session);
void ClearAllRules(Session& session);
void ShowChosenRulebook(Session& session, const CommandEvent& event);
void PutDefaultRulesInForce(Session& session);
void PutStrictRulesInForce(Session& session);
void ConfirmRules(Session& session);
void CancelRules(Session& session);

}  // namespace discant
