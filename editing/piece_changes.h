#pragma once

// Changes to the piece as the user sees them: each is recorded for undo, marks the piece as
// changed since it was last opened or saved, and shows in the main window's title ("*" and the
// file's name, or "Untitled") and in the Edit menu's Undo and Redo.

#include <string>

#include "editing/session.h"

namespace discant {

// Wraps whatever a person does that may change the piece: when the piece differs afterwards, the
// piece before is recorded for undo, and a playback that was sounding the old piece stops.
// Nested changes count once, as the outermost.
class PieceChange {
  public:
    explicit PieceChange(Session& session);
    ~PieceChange();
    PieceChange(const PieceChange&) = delete;
    PieceChange& operator=(const PieceChange&) = delete;

  private:
    Session& session_;
    UndoPiece before_;
    int playbackStarts_;
};

// "undo" and "redo": the piece as it was before the last change, or after the last undone one,
// drawn anew. Nothing to undo or redo beeps.
void UndoChange(Session& session);
void RedoChange(Session& session);

// The piece differs from the one last opened or saved (or the empty one at start-up).
bool IsModified(const Session& session);
// The file's name without its folders, or "Untitled".
std::string DocumentName(const Session& session);
// The piece is now the one in the file at `path`.
void MarkSaved(Session& session, const std::string& path);
// The title and the Edit menu as the piece and its history are now.
void ShowDocumentState(Session& session);

// Clears the score and draws the piece again: its notes, its key when solved, the interval rows
// that are switched on, and the entry marker (moved from `previousPlayHead`).
void RedrawPiece(Session& session, std::int16_t previousPlayHead);

}  // namespace discant
