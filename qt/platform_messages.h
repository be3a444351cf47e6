#pragma once

// Keeps Qt's platform plug-ins from repeating that they cannot do something harmless (the
// offscreen one says so at every raise and every fixed-size window), so that standard error
// carries only what matters.
namespace discant {

// Call before the QApplication is made.
void QuietPlatformMessages();

}  // namespace discant
