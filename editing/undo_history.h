#pragma once

// The piece as undo sees it, and the two stacks of undo and redo. A piece is under a kilobyte,
// so every change keeps a whole copy and the depth is unlimited. The key mode, the rules and the
// options are settings, not the piece: they are not kept.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/composition.h"

namespace discant {

struct UndoPiece {
    Grid note{};
    std::array<NoteRecord, kPositions> savedNote{};
    std::int16_t playHead = 1;
    std::int16_t lengthOfPiece = 0;
    std::int16_t keyNumber = 0;
    std::uint8_t solutionFound = 0;
    friend bool operator==(const UndoPiece&, const UndoPiece&) = default;
};

UndoPiece PieceOf(const Composition& c);
// The piece into the composition; the key mode and the memory slots stay.
void SetPiece(Composition& c, const UndoPiece& piece);

class UndoHistory {
  public:
    // A change was made; `before` is the piece it changed. Forgets what could be redone.
    void Record(const UndoPiece& before);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The piece to go back (or forward) to from `current`; nothing when there is none.
    std::optional<UndoPiece> Undo(const UndoPiece& current);
    std::optional<UndoPiece> Redo(const UndoPiece& current);

  private:
    std::vector<UndoPiece> undo_;
    std::vector<UndoPiece> redo_;
};

}  // namespace discant
