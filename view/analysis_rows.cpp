/*
 * Draws the interval labels of one analysis row, harmonic or melodic, at fixed places by position,
 * or paints that row white. Analyze hands a row that is switched off to ClearRow, and both do
 * nothing while engraved_ is set.
 */
#include "engine/intervals.h"
#include "view/score_layout.h"
#include "view/score_view.h"

namespace discant {

void ScoreView::Analyze(const Piece& piece, std::int16_t row, bool show) {
    if (engraved_) return;  // the engraving draws its own rows
    if (!show) {
        ClearRow(row);
        return;
    }
    Drawing drawing(window_);
    drawing->SelectFont(kTextFont, 12);
    drawing->SetFillColor(kBlack);
    if (row != kHarmonicRow && row != kMelodicRow) return;
    const bool harmonic = row == kHarmonicRow;
    const IntervalRow labels =
        harmonic ? HarmonicLabels(piece, rulebook_) : MelodicLabels(piece, rulebook_);
    // Positions count from 1, so slot 0 is not read. Labels are drawn over whatever the row
    // already shows: nothing here clears it first.
    for (int i = 1; i < kPositions; ++i) {
        const auto& label = labels[static_cast<std::size_t>(i)];
        if (!label) continue;
        // A melodic label stands halfway between the two notes of its step.
        const Point at = harmonic
                             ? Point{NoteX(i), STAFF_ORIGIN_Y + ANALYSIS_H_Y}
                             : Point{NoteX(i) - NOTE_SPACE_X / 2, STAFF_ORIGIN_Y + ANALYSIS_M_Y};
        drawing->ShowText(at, *label);
    }
}

void ScoreView::ClearRow(std::int16_t row) {
    if (engraved_) return;
    Drawing drawing(window_);
    drawing->SelectFont(kTextFont, 12);
    drawing->SetFillColor(kWhite);
    if (row == kHarmonicRow) drawing->FillRect(analysisAreaH);
    if (row == kMelodicRow) drawing->FillRect(analysisAreaM);
}

}  // namespace discant
