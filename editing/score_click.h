#pragma once

// Notes placed with the mouse: a click at a position's column puts a note of the chosen voice at
// the staff place clicked, the key's note there (Shift a semitone higher, Alt lower), in place of
// that voice's note at the position; a click on that voice's note takes it away.

#include "editing/session.h"

namespace discant {

enum class ClickModifier { None, Shift, Alt };

// `x`, `y` in points on the score, origin at the bottom left. A click beside every column, on
// a position the voice cannot take, or at a note outside the range the voice may hold (the
// soprano's candidates, the cantus's staves with their ledger lines) only beeps.
void ClickScore(Session& session, double x, double y, ClickModifier modifier);

}  // namespace discant
