#pragma once

// The piece as it leaves Discant for another program: the notes standing on the score.

#include <string>
#include <string_view>
#include <vector>

#include "model/note_record.h"
#include "model/piece.h"

namespace discant {

inline constexpr std::string_view kNothingToExportMessage = "There is no cantus to export.";

struct ExchangePiece {
    std::string title;
    std::int16_t keyModeNumber = kModal;
    std::vector<NoteRecord> cantus;   // positions 1..n
    std::vector<NoteRecord> soprano;  // empty, or n records where an empty one is a rest

    bool HasSoprano() const { return !soprano.empty(); }
};

// The cantus typed so far (positions 1..playHead - 1) and, when `sopranoShown` (a found, a
// partial or a loaded soprano is on the score), the soprano beside it. A soprano without a
// single note counts as none.
ExchangePiece PieceOnScore(const Piece& piece, bool sopranoShown, std::string title);

}  // namespace discant
