#pragma once

#include "view/toolkit.h"

namespace discant {

class Application;

// Builds and shows the main window with its handler and its tool drawer (opened when the
// settings ask for it), and paints the entry marker at playHead. A failure to build the main
// window returns at once; without a drawer the marker is still painted.
OSStatus CreateMainWindow(Application& app);

}  // namespace discant
