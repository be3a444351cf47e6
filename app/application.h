#pragma once

// The running program: the state of the whole run (editing/session.h) and the handlers that
// start-up attaches to the windows and the application. A test builds a fresh one on a
// recording toolkit.

#include "app/app_event_handler.h"
#include "app/help_window.h"
#include "app/prefs_window.h"
#include "app/rules_window.h"
#include "editing/drawer_window_handler.h"
#include "editing/session.h"
#include "playback/synth.h"
#include "storage/preference_store.h"

namespace discant {

class Application : public Session {
  public:
    // Without a store the settings last only for this run.
    explicit Application(Toolkit& platform, PreferenceStore* store = nullptr);

    // The handlers live as long as the program; the windows they are attached to call them.
    DrawerWindowCommandHandler drawerHandler;
    RulesWindowCommandHandler rulesHandler;
    PrefsWindowCommandHandler prefsHandler;
    MyAppEventHandler appHandler;

    // Where the settings are kept between runs.
    PreferenceStore& preferences;
    // Gives playback its synthesizer; until start-up chooses one, none, and nothing sounds.
    SynthOpener openSynth;

    // The help window's picture and scroll position.
    HelpWindowState help;

    // What the program returns when its event loop ends: 2 when an automation script failed.
    int exitStatus = 0;

  private:
    MemoryPreferenceStore runOnlyPreferences_;
};

}  // namespace discant
