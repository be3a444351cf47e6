#pragma once

// The check's marks on the score: a red rule number beside each faulty soprano note and a red
// question mark where a soprano note is missing, in one row just above the message line.

#include <string_view>

#include "view/toolkit.h"

namespace discant {

inline constexpr Rect kCheckMarkRow{0, 87, 780, 12};

void ClearCheckMarks(Window& mainWindow);
// `text` beside position's notes: "21", "4 26", "?".
void DrawCheckMark(Window& mainWindow, int position, std::string_view text);

}  // namespace discant
