#include "editing/undo_history.h"

namespace discant {

Piece PieceOf(const Composition& c) {
    return {c.note, c.savedNote, c.playHead, c.lengthOfPiece, c.keyNumber, c.solutionFound};
}

void SetPiece(Composition& c, const Piece& piece) {
    c.note = piece.note;
    c.savedNote = piece.savedNote;
    c.playHead = piece.playHead;
    c.lengthOfPiece = piece.lengthOfPiece;
    c.keyNumber = piece.keyNumber;
    c.solutionFound = piece.solutionFound;
}

void UndoHistory::Record(const Piece& before) {
    undo_.push_back(before);
    redo_.clear();
}

namespace {

std::optional<Piece> Move(std::vector<Piece>& from, std::vector<Piece>& to, const Piece& current) {
    if (from.empty()) return std::nullopt;
    Piece target = from.back();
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
