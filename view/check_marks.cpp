/*
 * Writes, recolours and wipes the marks by position. Text alone does not erase what stood there,
 * so a change of colour first fills the mark's cell and then writes the text again, while
 * DrawCheckMark writes straight onto the row.
 */
#include "view/check_marks.h"

#include "view/score_layout.h"

namespace discant {

namespace {

void FillCell(Window& mainWindow, int position, RGBA color) {
    Drawing drawing(mainWindow);
    drawing->SetFillColor(color);
    drawing->FillRect(CheckMarkCell(position));
}

void ShowMark(Window& mainWindow, int position, std::string_view text, RGBA color) {
    Drawing drawing(mainWindow);
    drawing->SelectFont(kTextFont, 10);
    drawing->SetFillColor(color);
    drawing->ShowText({NoteX(position), kCheckMarkRow.y + 2}, text);
}

}  // namespace

void ClearCheckMarks(Window& mainWindow) {
    Drawing drawing(mainWindow);
    drawing->SetFillColor(kWhite);
    drawing->FillRect(kCheckMarkRow);
}

void DrawCheckMark(Window& mainWindow, int position, std::string_view text) {
    ShowMark(mainWindow, position, text, kRed);
}

Rect CheckMarkCell(int position) {
    constexpr double kBefore = 3;
    // The cell is 2 narrower than the note spacing, so filling it leaves the mark of the next
    // position alone.
    return {NoteX(position) - kBefore, kCheckMarkRow.y, NOTE_SPACE_X - 2, kCheckMarkRow.height};
}

void DrawChosenCheckMark(Window& mainWindow, int position, std::string_view text) {
    FillCell(mainWindow, position, kChosenFaultColor);
    ShowMark(mainWindow, position, text, kWhite);
}

void RedrawCheckMark(Window& mainWindow, int position, std::string_view text) {
    FillCell(mainWindow, position, kWhite);
    ShowMark(mainWindow, position, text, kRed);
}

}  // namespace discant
