/*
 * Copies a piece out of a composition and back, and moves whole copies between the undo and redo
 * stacks; putting a returned piece into the composition is left to the caller.
 */
#include "editing/undo_history.h"

namespace discant {

UndoPiece PieceOf(const Composition& c) {
    // Filled by position, so the order must follow the members of UndoPiece.
    return {c.note, c.savedNote, c.playHead, c.lengthOfPiece, c.keyNumber, c.solutionFound};
}

void SetPiece(Composition& c, const UndoPiece& piece) {
    c.note = piece.note;
    c.savedNote = piece.savedNote;
    c.playHead = piece.playHead;
    c.lengthOfPiece = piece.lengthOfPiece;
    c.keyNumber = piece.keyNumber;
    c.solutionFound = piece.solutionFound;
}

void UndoHistory::Record(const UndoPiece& before) {
    undo_.push_back(before);
    redo_.clear();
}

namespace {

// `current` goes onto `to` as the top of `from` comes off, so an undo and then a redo return to
// the same piece. With `from` empty, neither stack changes.
std::optional<UndoPiece> Move(std::vector<UndoPiece>& from, std::vector<UndoPiece>& to,
                              const UndoPiece& current) {
    if (from.empty()) return std::nullopt;
    UndoPiece target = from.back();
    from.pop_back();
    to.push_back(current);
    return target;
}

}  // namespace

std::optional<UndoPiece> UndoHistory::Undo(const UndoPiece& current) {
    return Move(undo_, redo_, current);
}

std::optional<UndoPiece> UndoHistory::Redo(const UndoPiece& current) {
    return Move(redo_, undo_, current);
}

}  // namespace discant
