#pragma once

#include "app/launch.h"

namespace discant {

class Application;

// Start-up up to the event loop: the menu bar, the main window with its drawer and the empty
// grand staff, the hidden rules window with the default rules in force, the random generator
// seeded with the seed option or the clock, and the application's handler.
void StartUp(Application& app, const LaunchOptions& options);

}  // namespace discant
