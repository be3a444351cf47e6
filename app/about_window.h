#pragma once

#include "view/toolkit.h"

namespace discant {

class Application;

// The "abou" command: shows the about window, made anew when it is not on screen, with the
// application's icon drawn at (145, 125).
OSStatus ShowAboutWindow(Application& app);

}  // namespace discant
