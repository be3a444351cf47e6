#pragma once

// A Qt key press as the program's key-down: one UTF-16 unit, and the space bar's key code.

#include <optional>

#include "view/toolkit.h"

class QKeyEvent;

namespace discant {

// Backspace is 8, Return 13, Escape 27, the space bar 32 with key code 49; any other key its
// first UTF-16 unit of text. None for keys that type nothing (Shift, the arrows...).
std::optional<KeyEvent> ToKeyEvent(const QKeyEvent& event);

}  // namespace discant
