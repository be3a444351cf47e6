#pragma once

// The piece as undo sees it, and the two stacks of undo and redo. A piece is under a kilobyte,
// so every change keeps a whole copy and the depth is unlimited. The key mode, the rules and the
// options are settings, not the piece: they are not kept.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/composition.h"

namespace discant {

struct Piece {
    Grid note{};
    std::array<NoteRecord, kPositions> savedNote{};
    std::int16_t playHead = 1;
    std::int16_t lengthOfPiece = 0;
    std::int16_t keyNumber = 0;
    std::uint8_t solutionFound = 0;
    friend bool operator==(const Piece&, const Piece&) = default;
};

Piece PieceOf(const Composition& c);
// The piece into the composition; the key mode and the memory slots stay.
void SetPiece(Composition& c, const Piece& piece);

class UndoHistory {
  public:
    // A change was made; `before` is the piece it changed. Forgets what could be redone.
    void Record(const Piece& before);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The piece to go back (or forward) to from `current`; nothing when there is none.
    std::optional<Piece> Undo(const Piece& current);
    std::optional<Piece> Redo(const Piece& current);

  private:
    std::vector<Piece> undo_;
    std::vector<Piece> redo_;
};

}  // namespace discant
