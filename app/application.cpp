#include "app/application.h"

#include "app/help_window.h"
#include "editing/main_window_playback.h"

namespace discant {

Application::Application(Toolkit& platform, PreferenceStore* store)
    : Session(platform),
      mainWindowHandler(*this),
      drawerHandler(*this),
      rulesHandler(*this),
      prefsHandler(*this),
      appHandler(*this),
      preferences(store != nullptr ? *store : runOnlyPreferences_) {
    playComposition = [this] { PlayFromMainWindow(*this, openSynth); };
    showHelp = [this] { ShowHelpWindow(*this); };
}

}  // namespace discant
