#pragma once

#include "view/toolkit.h"

namespace discant {

// The main window's field in which the user types one cantus note (kCantus).
inline constexpr ControlID kCantusFieldID{"ZELQ", 128};

inline Control* EntryField(Window& mainWindow) {
    return mainWindow.FindControl(kCantusFieldID);
}

}  // namespace discant
