#include "exchange/exchange_piece.h"

#include <algorithm>

namespace discant {

ExchangePiece PieceOnScore(const Composition& c, bool sopranoShown, std::string title) {
    ExchangePiece piece;
    piece.title = std::move(title);
    piece.keyModeNumber = c.keyModeNumber;
    const int length = std::clamp(c.playHead - 1, 0, kPositions - 1);
    for (int p = 1; p <= length; ++p) {
        const VoicePair& pair = c.note[static_cast<std::size_t>(p)];
        piece.cantus.push_back(pair[kCantus]);
        piece.soprano.push_back(pair[kSoprano]);
    }
    const bool anySoprano = std::any_of(piece.soprano.begin(), piece.soprano.end(),
                                        [](const NoteRecord& r) { return r.pitch != 0; });
    if (!sopranoShown || !anySoprano) piece.soprano.clear();
    return piece;
}

}  // namespace discant
