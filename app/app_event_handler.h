#pragma once

// The application's handler: what no window handler took. It loads the sample cantus firmi,
// brings the main window back, quits, toggles the partial results and the interval rows, steps
// the last note, clears the memory slots, shows the rules window, opens and saves composition
// files, shows the help and about windows, plays the piece, switches automatic play, shows the
// preferences, claims the standard edit commands, and takes Escape and the close-window key "w".

#include <string_view>

#include "view/toolkit.h"

namespace discant {

class Application;

class MyAppEventHandler {
  public:
    explicit MyAppEventHandler(Application& app) : app_(app) {}

    OSStatus operator()(const CommandEvent& event);
    OSStatus operator()(const KeyEvent& event);

  private:
    void LoadSample(std::string_view command);
    void ShowMainWindow();
    void HideFrontWindow();

    Application& app_;
    OSStatus status = noErr;  // of the last platform call, returned
};

}  // namespace discant
