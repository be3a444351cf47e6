#include "editing/undo_history.h"

namespace discant {

Piece SnapshotOf(const Piece& piece) {
    Piece snapshot = piece;
    snapshot.mode = kModal;
    return snapshot;
}

void RestoreSnapshot(Piece& piece, const Piece& snapshot) {
    const std::int16_t mode = piece.mode;
    piece = snapshot;
    piece.mode = mode;
    AssertPieceOk(piece);
}

void UndoHistory::Record(const Piece& before) {
    undo_.push_back(before);
    if (undo_.size() > kUndoDepth) undo_.pop_front();
    redo_.clear();
}

namespace {

std::optional<Piece> Move(std::deque<Piece>& from, std::deque<Piece>& to, const Piece& current) {
    if (from.empty()) return std::nullopt;
    Piece target = std::move(from.back());
    from.pop_back();
    to.push_back(current);
    return target;
}

}  // namespace

std::optional<Piece> UndoHistory::Undo(const Piece& current) {
    return Move(undo_, redo_, current);
}

std::optional<Piece> UndoHistory::Redo(const Piece& current) {
    return Move(redo_, undo_, current);
}

}  // namespace discant
