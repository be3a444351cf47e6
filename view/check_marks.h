#pragma once

// The check's marks on the score: a red rule number beside each faulty soprano note and a red
// question mark where a soprano note is missing, in one row just above the message line. The
// fault chosen in the pane shows its mark white on blue, and its note blue.

#include <string_view>

#include "view/toolkit.h"

namespace discant {

inline constexpr Rect kCheckMarkRow{0, 87, 780, 12};
inline constexpr RGBA kChosenFaultColor{0.1, 0.3, 0.9, 1};

void ClearCheckMarks(Window& mainWindow);
// `text` beside position's notes: "21", "4 26", "?".
void DrawCheckMark(Window& mainWindow, int position, std::string_view text);

// The cell of a position's mark in the row: from just before its notes to just before the next
// position's.
Rect CheckMarkCell(int position);
// The mark in white on a blue cell, or as the check drew it again (on a cleared cell).
void DrawChosenCheckMark(Window& mainWindow, int position, std::string_view text);
void RedrawCheckMark(Window& mainWindow, int position, std::string_view text);

}  // namespace discant
