#pragma once

// The options of the menus and the key mode, kept in the preference store as the user sets them
// and set again at start-up (storage/remembered_options.h).

namespace discant {

class Application;

// Stores the options as they are now.
void RememberOptions(Application& app);
// The stored options into the session, the check marks of their menu items and the key mode
// pop-up; after the menu bar and the main window are made.
void RestoreOptions(Application& app);

}  // namespace discant
