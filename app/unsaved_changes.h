#pragma once

// The question a person is asked before work not yet saved would be lost: "Save changes to
// “name” before quitting?" with Save, Don't Save and Cancel. An automation script answers it with
// its `answer` action; a question it did not answer is cancelled, so a script never waits.

#include <string_view>

namespace discant {

class Application;

// True when the caller may go on: nothing was changed since the piece was opened or saved, the
// user saved it (choosing a file when it has none), or chose not to. Cancel, a save dialog
// cancelled or a save that failed answer false and leave everything as it was.
bool SettleUnsavedChanges(Application& app, std::string_view before);

// "quit" chosen by a person: asks, stops the playback and ends the program.
void QuitAfterAsking(Application& app);

}  // namespace discant
