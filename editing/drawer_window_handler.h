#pragma once

// The tool drawer's commands: its two sound switches and its six memory-slot buttons. The arrow
// pairs have action procedures instead (editing/note_stepping.h).

#include "editing/session.h"
#include "view/toolkit.h"

namespace discant {

// The drawer's switches: whether playback sounds the soprano and the cantus.
inline constexpr ControlID AudioSopranoCtrlID{"drwr", 1};
inline constexpr ControlID AudioBassCtrlID{"drwr", 2};

class DrawerWindowCommandHandler {
  public:
    explicit DrawerWindowCommandHandler(Session& session) : session_(session) {}

    // Acts by the number of the control that sent the command; noErr for the switches, the slot
    // buttons and the slots' frame (20), eventNotHandledErr for anything else.
    OSStatus operator()(const CommandEvent& event);

  private:
    Session& session_;
    OSStatus status = noErr;  // of the last platform call, returned
};

}  // namespace discant
