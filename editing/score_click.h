#pragma once

// Notes placed with the mouse: a click at a position's column puts a note of the chosen voice at
// the staff place clicked, the key's note there (Shift a semitone higher, Alt lower), in place of
// that voice's note at the position; a click on that voice's note takes it away.

#include "editing/session.h"

namespace discant {

enum class ClickModifier { None, Shift, Alt };

// `x`, `y` in points on the score, origin at the bottom left. A click beside every column, on
// a position the voice cannot take, or that would leave the soprano's range beeps.
void ClickScore(Session& session, double x, double y, ClickModifier modifier);

}  // namespace discant
