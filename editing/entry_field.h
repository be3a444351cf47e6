#pragma once

#include "view/toolkit.h"

namespace discant {

// The main window's field in which the user types one cantus note (kCantus).
inline constexpr ControlID kCantusFieldID{"ZELQ", 128};

// Beside it, what Return will enter, in scientific names.
inline constexpr ControlID kTypedNotePreviewID{"ZELQ", 145};

inline Control* EntryField(Window& mainWindow) {
    return mainWindow.FindControl(kCantusFieldID);
}

}  // namespace discant
