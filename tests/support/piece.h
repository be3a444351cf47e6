#pragma once

// A solved-looking piece put straight into the model: the cantus and soprano pitches of
// bars 1..n (0 leaves a bar empty), spelled as the program spells a pitch, lengthOfPiece n and
// playHead n + 1.

#include <vector>

#include "engine/solve.h"
#include "model/piece_edit.h"
#include "model/record_grid.h"

namespace discant::testing {

inline void SetPiece(Piece& piece, const std::vector<int>& cantus,
                     const std::vector<int>& soprano = {}) {
    for (std::size_t i = 0; i < cantus.size(); ++i) {
        const int bar = static_cast<int>(i) + 1;
        if (cantus[i] != 0) PutWholeNote(piece, kCantusVoice, bar, cantus[i]);
        if (i < soprano.size() && soprano[i] != 0)
            PutWholeNote(piece, kCounterpointVoice, bar, soprano[i]);
    }
    piece.lengthOfPiece = static_cast<std::int16_t>(cantus.size());
    piece.playHead = static_cast<std::int16_t>(cantus.size() + 1);
}

// The piece whose bars 1..15 the records hold, as a composition file lays them out.
inline Piece PieceOfRecords(const Grid& grid, int playHead, int length, bool shown = false) {
    Piece piece;
    TakeNotesFromGrid(piece, grid);
    piece.playHead = static_cast<std::int16_t>(playHead);
    piece.lengthOfPiece = static_cast<std::int16_t>(length);
    piece.counterpointShown = shown;
    AssertPieceOk(piece);
    return piece;
}

// A solve of the typed cantus, as the window makes one, without drawing; true when a soprano
// is shown.
inline bool SolveTypedCantus(Piece& piece, const RuleSwitchSet& rules, Rulebook rulebook,
                             bool partial, RandomSource& random) {
    if (piece.playHead <= 1) return false;
    StartSolve(piece);
    SolvedLine line = SolveLine(ProblemOf(piece, rules, rulebook), random);
    return TakeSolvedLine(piece, std::move(line.notes), line.complete, partial);
}

}  // namespace discant::testing
