#pragma once

// How Solve chooses its line: the "Solutions" pop-up beside the counterpoint's place, Any line
// (item 1) or Model line (item 2), as engine/line_draw.h names them. The Classic rulebook's
// search keeps its own distribution: under it the pop-up stays on Any line and says why.

#include "editing/session.h"
#include "engine/line_draw.h"

namespace discant {

inline constexpr ControlID kDrawCtrlID{"ZELQ", 146};

// The draw the next Solve makes: the session's choice, or Classic's own search.
LineDraw DrawInForce(const Session& session);
// "Sols": the session takes the pop-up's choice. Model line under Classic beeps, and the pop-up
// goes back to Any line.
OSStatus TakeLineDraw(Session& session);
// The pop-up shows the draw in force and the rulebook's reason for it.
void ShowLineDraw(Session& session);

}  // namespace discant
