#include "view/check_marks.h"

#include "view/score_layout.h"

namespace discant {

void ClearCheckMarks(Window& mainWindow) {
    Drawing drawing(mainWindow);
    drawing->SetFillColor(kWhite);
    drawing->FillRect(kCheckMarkRow);
}

void DrawCheckMark(Window& mainWindow, int position, std::string_view text) {
    Drawing drawing(mainWindow);
    drawing->SelectFont(kTextFont, 10);
    drawing->SetFillColor(kRed);
    drawing->ShowText({NoteX(position), kCheckMarkRow.y + 2}, text);
}

}  // namespace discant
