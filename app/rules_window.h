#pragma once

// The rules window: a "Rulebook" pop-up ("RULB" 1, command "Rbok") choosing the rulebook shown,
// one check box per rule number ("RULE" n) editing a copy of that rulebook's switches, and five
// buttons. "ok  " puts the rulebook shown and its edited set in force and hides the window,
// "not!" only hides it, "SetA" and "ClrA" tick or clear every box, "Dflt" puts the defaults of
// the rulebook shown in force at once. The window is made once at start-up and hidden, never
// destroyed.

#include "editing/session.h"
#include "view/toolkit.h"

namespace discant {

class RulesWindowCommandHandler {
  public:
    explicit RulesWindowCommandHandler(Session& session) : session_(session) {}

    // A check box's value goes into the edited set first, whatever the command. noErr for the
    // five buttons' commands, eventNotHandledErr for the rest (the boxes' own included).
    OSStatus operator()(const CommandEvent& event);

  private:
    void SetAll(bool on);

    Session& session_;
    OSStatus status = noErr;  // of the last platform call, returned
};

// "Rule": shows the window with the switches in force in the edited set and the boxes, in front.
void ShowRulesWindow(Session& session);

}  // namespace discant
