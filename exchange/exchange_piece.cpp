#include "exchange/exchange_piece.h"

#include <algorithm>

#include "model/record_grid.h"

namespace discant {

ExchangePiece PieceOnScore(const Piece& shown, bool sopranoShown, std::string title) {
    ExchangePiece piece;
    piece.title = std::move(title);
    piece.keyModeNumber = shown.mode;
    const Grid note = GridOf(shown);
    const int length = std::clamp(shown.playHead - 1, 0, kPositions - 1);
    for (int p = 1; p <= length; ++p) {
        const VoicePair& pair = note[static_cast<std::size_t>(p)];
        piece.cantus.push_back(pair[kCantus]);
        piece.soprano.push_back(pair[kSoprano]);
    }
    const bool anySoprano = std::any_of(piece.soprano.begin(), piece.soprano.end(),
                                        [](const NoteRecord& r) { return r.pitch != 0; });
    if (!sopranoShown || !anySoprano) piece.soprano.clear();
    return piece;
}

}  // namespace discant
