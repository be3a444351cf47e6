/*
 * Works on the grid of note records: clears and fills single records, measures the pitch range,
 * and hands the whole grid on as a Piece. SaveCantus and RestoreCantus are a pair: the first sets
 * bars 1 to lengthOfPiece aside, the second puts them back, so the length must stay the same
 * between them. Restoring and resetting also tell the view, while the other changes leave the
 * screen alone.
 */
#include "model/composition.h"

#include "model/record_grid.h"
#include "model/spelling.h"

namespace discant {

CompositionView& NoView() {
    static CompositionView none;
    return none;
}

bool SopranoOnScore(const Composition& c, bool showPartial) {
    return c.solutionFound != 0 || showPartial;
}

Piece PieceOfComposition(const Composition& c) {
    Piece piece;
    TakeNotesFromGrid(piece, c.note);
    piece.mode = c.keyModeNumber;
    piece.keyNumber = c.keyNumber;
    piece.playHead = c.playHead;
    piece.lengthOfPiece = c.lengthOfPiece;
    piece.counterpointShown = c.solutionFound != 0;
    return piece;
}

void ClearANoteRecord(NoteRecord& record) {
    // Carried across the assignment below, which would otherwise zero these two bytes.
    const auto trailer = record.trailer;
    record = NoteRecord{};
    record.trailer = trailer;
}

void ClearANoteRecord(Composition& c, int position, int voice) {
    ClearANoteRecord(c.note[static_cast<std::size_t>(position)][static_cast<std::size_t>(voice)]);
}

void FillNote(Composition& c, int pitch, int position, int voice) {
    NoteRecord& record =
        c.note[static_cast<std::size_t>(position)][static_cast<std::size_t>(voice)];
    SpellRecord(record, pitch);
    record.voice = static_cast<std::int16_t>(voice);
}

std::int16_t FindHighLow(const Composition& c, std::int16_t& low) {
    // With no notes the result is 0 and `low` stays at 80.
    low = MAX_PITCH;
    std::int16_t high = 0;
    for (int p = 1; p <= c.lengthOfPiece && p < kPositions; ++p) {
        for (int voice : {kSoprano, kCantus}) {
            const std::int16_t pitch =
                c.note[static_cast<std::size_t>(p)][static_cast<std::size_t>(voice)].pitch;
            if (pitch == 0) continue;
            if (pitch > high) high = pitch;
            if (pitch < low) low = pitch;
        }
    }
    return high;
}

void SaveCantus(Composition& c) {
    for (int p = 1; p <= c.lengthOfPiece && p < kPositions; ++p) {
        c.savedNote[static_cast<std::size_t>(p)] = c.note[static_cast<std::size_t>(p)][kCantus];
    }
}

void RestoreCantus(Composition& c, CompositionView& view) {
    // playHead itself is the loop counter, so during each PlotNote call it already equals the
    // position being plotted.
    for (c.playHead = 1; c.playHead <= c.lengthOfPiece && c.playHead < kPositions; ++c.playHead) {
        const auto p = static_cast<std::size_t>(c.playHead);
        c.note[p][kCantus] = c.savedNote[p];
        view.PlotNote(c.playHead, c.note[p][kCantus], true);
    }
    // Five restored bars leave the entry point at 6, fifteen at 16.
    c.playHead = static_cast<std::int16_t>(c.lengthOfPiece + 1);
}

void ResetAll(Composition& c, CompositionView& view) {
    view.EmptyEntryField();
    for (auto& position : c.note) {
        for (auto& record : position) ClearANoteRecord(record);
    }
    // The length, the key, savedNote and memorySave keep their values.
    c.playHead = 1;
    c.solutionFound = 0;
    view.RedrawEmptyScore();
}

}  // namespace discant
