#pragma once

// The application's handler: what no window handler took. Its commands are those of the command
// table (app/command_table.h) reached from every window; its keys are Escape, taken so that
// nothing acts on it, and the close-window key "w".

#include "view/toolkit.h"

namespace discant {

class Application;

class MyAppEventHandler {
  public:
    explicit MyAppEventHandler(Application& app) : app_(app) {}

    OSStatus operator()(const CommandEvent& event);
    OSStatus operator()(const KeyEvent& event);

  private:
    void HideFrontWindow();

    Application& app_;
};

}  // namespace discant
