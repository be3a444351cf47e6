#pragma once

// The running program: the state of the whole run (editing/session.h) and the handlers that
// start-up attaches to the windows and the application. A test builds a fresh one on a
// recording toolkit.

#include "app/app_event_handler.h"
#include "app/rules_window.h"
#include "editing/drawer_window_handler.h"
#include "editing/main_window_handler.h"
#include "editing/session.h"

namespace discant {

class Application : public Session {
  public:
    explicit Application(Toolkit& platform);

    // The handlers live as long as the program; the windows they are attached to call them.
    MainWindowCommandHandler mainWindowHandler;
    DrawerWindowCommandHandler drawerHandler;
    RulesWindowCommandHandler rulesHandler;
    MyAppEventHandler appHandler;

    // What the program returns when its event loop ends: 2 when an automation script failed.
    int exitStatus = 0;
};

}  // namespace discant
