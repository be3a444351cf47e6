#include "editing/display_toggles.h"

#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
#include "editing/refusal.h"
#include "view/score_picture.h"

namespace discant {

void ToggleShowPartial(Session& session, const CommandEvent& event) {
    bool& shown = session.display.showPartial;
    shown = !shown;
    session.toolkit.CheckMenuItem(event.menu, kShowPartialItem, shown);
    if (!shown || !session.mainWindow) return;

    // A local position, not playHead: moving the entry position to the end of the piece would
    // make the next typed note overwrite the cantus being typed.
    for (int bar = 1; bar <= session.piece.lengthOfPiece && bar < kPositions; ++bar)
        PlotPieceNote(session, bar, kCounterpointVoice, true, kBlack, false);
    RedrawIntervalRows(session);
}

void ToggleIntervalRow(Session& session, const CommandEvent& event, std::int16_t row) {
    const bool harmonic = row == kHarmonicRow;
    bool& shown = harmonic ? session.display.showHIntervals : session.display.showMIntervals;
    shown = !shown;
    session.toolkit.CheckMenuItem(event.menu, harmonic ? kHarmonicRowItem : kMelodicRowItem, shown);
    if (session.mainWindow) session.Score().Analyze(PieceOnScore(session), row, shown);
}

void ToggleGrandStaff(Session& session, const CommandEvent& event) {
    const Piece& piece = session.piece;
    if (piece.species != 1) {
        Beep(session);
        return;
    }
    StaffChoice& staves = session.display.staves;
    staves = ToggledStaves(piece, staves);
    const bool grand = OnGrandStaff(piece, staves);
    session.toolkit.CheckMenuItem(event.menu, kGrandStaffItem, grand);
    // The change that wraps every command draws the score the new way (RefreshScore).
}

}  // namespace discant
