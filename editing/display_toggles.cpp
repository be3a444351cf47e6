#include "editing/display_toggles.h"

#include "editing/main_window_score.h"

namespace discant {

void ToggleShowPartial(Session& session, const CommandEvent& event) {
    bool& shown = session.display.showPartial;
    shown = !shown;
    session.toolkit.CheckMenuItem(event.menu, kShowPartialItem, shown);
    if (!shown || !session.mainWindow) return;

    // A local position, not playHead: moving the entry position to the end of the piece would
    // make the next typed note overwrite the cantus being typed.
    const Composition& c = session.composition;
    ScoreView score = session.Score();
    for (std::int16_t p = 1; p <= c.lengthOfPiece && p < kPositions; ++p) {
        const NoteRecord& soprano = c.note[static_cast<std::size_t>(p)][kSoprano];
        if (soprano.pitch != 0) score.PlotNote(p, soprano, true);
    }
    RedrawIntervalRows(session);
}

void ToggleIntervalRow(Session& session, const CommandEvent& event, std::int16_t row) {
    const bool harmonic = row == kHarmonicRow;
    bool& shown = harmonic ? session.display.showHIntervals : session.display.showMIntervals;
    shown = !shown;
    session.toolkit.CheckMenuItem(event.menu, harmonic ? kHarmonicRowItem : kMelodicRowItem, shown);
    if (session.mainWindow) session.Score().Analyze(PieceOnScore(session), row, shown);
}

}  // namespace discant
