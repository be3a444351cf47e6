/*
 * Wires the handlers to this application, falls back to in-memory settings without a store, and
 * lets playComposition read openSynth at each call.
 */
#include "app/application.h"

#include "editing/main_window_playback.h"

namespace discant {

Application::Application(Toolkit& platform, PreferenceStore* store)
    : Session(platform),
      drawerHandler(*this),
      rulesHandler(*this),
      prefsHandler(*this),
      appHandler(*this),
      preferences(store != nullptr ? *store : runOnlyPreferences_) {
    playComposition = [this] { PlayFromMainWindow(*this, openSynth); };
}

}  // namespace discant
