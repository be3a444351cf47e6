#pragma once

// A Qt key press as the program's key-down: one UTF-16 unit, and the space bar's key code.

#include <optional>

#include "view/toolkit.h"

class QKeyEvent;

namespace discant {

// Backspace is 8 (key code 51), Return 13 (36), Escape 27 (53), the space bar 32 (49); any other
// key its first UTF-16 unit of text, key code 0. None for keys that type nothing (Shift, arrows).
std::optional<KeyEvent> ToKeyEvent(const QKeyEvent& event);

}  // namespace discant
