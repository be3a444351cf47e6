#pragma once

// The preferences window: tempo and velocity typed as numbers, the instrument chosen by its
// General MIDI name, and check boxes for
// the soprano's octave and for the drawer at start-up. OK stores each setting at once. The window
// is made at start-up, hidden; once hidden or closed it is never shown again, and "pref" makes a
// new one.

#include <string>

#include "view/toolkit.h"

namespace discant {

class Application;

// The controls of "PrefsWindow".
inline constexpr ControlID TempoCtrlID{"PREF", 128};
inline constexpr ControlID VelocityCtrlID{"PREF", 129};
inline constexpr ControlID InstrumentCtrlID{"PREF", 130};
inline constexpr ControlID TransposeOctUpCtrlID{"PREF", 131};
inline constexpr ControlID ToolsOnStartupCtrlID{"PREF", 133};
// Says which field OK refused, and what it takes.
inline constexpr ControlID PrefsRefusalCtrlID{"PREF", 136};

// Makes the window into prefsWindow with its handler, not shown.
OSStatus CreatePrefsWindow(Application& app);

// "pref": the window (made anew when not visible) in front, showing the current settings. A
// control that is missing leaves it and the ones after it as they were.
void ShowPrefsWindow(Application& app);

class PrefsWindowCommandHandler {
  public:
    explicit PrefsWindowCommandHandler(Application& app) : app_(app) {}

    // "ok  ": when every number field holds a whole number in its range (tempo 1 to 600,
    // velocity 0 to 127), each field's number, the instrument pop-up's item and each box's value
    // becomes its setting and is stored at once, then the store is synchronised and the window
    // hidden; otherwise a beep, the label under the fields says which field takes what, and
    // nothing else changes. A missing control ends the reading there,
    // unsynchronised, and the window is hidden all the same. "not!" (Cancel) hides the window
    // and stores nothing. Other commands are not handled.
    OSStatus operator()(const CommandEvent& event);

  private:
    // "The tempo takes a whole number from 1 to 600, not “700”." for the first field out of
    // its range; "" when every one is in.
    std::string OutOfRange(Window& window);
    void StoreSettings(Window& window);

    Application& app_;
    OSStatus status = noErr;  // of the last platform call, returned
};

}  // namespace discant
