#pragma once

// The two stacks of undo and redo. A piece is a few hundred bytes, so every change keeps a whole
// copy; the oldest steps are forgotten beyond kUndoDepth. The key mode, the rules and the options
// are settings, not the piece: a step keeps no mode (SnapshotOf), and going back leaves the mode
// as it is.

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "model/piece.h"

namespace discant {

inline constexpr std::size_t kUndoDepth = 1000;

// The piece as undo and the saved-or-not mark compare it: its mode left out.
Piece SnapshotOf(const Piece& piece);
// A snapshot put in place of the piece; the piece's mode stays.
void RestoreSnapshot(Piece& piece, const Piece& snapshot);

class UndoHistory {
  public:
    // A change was made; `before` is the piece it changed. Forgets what could be redone.
    void Record(const Piece& before);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The piece to go back (or forward) to from `current`; nothing when there is none.
    std::optional<Piece> Undo(const Piece& current);
    std::optional<Piece> Redo(const Piece& current);
    std::size_t UndoSteps() const { return undo_.size(); }

  private:
    std::deque<Piece> undo_;
    std::deque<Piece> redo_;
};

}  // namespace discant
