#pragma once

// The main window's commands and keys: typing, deleting and re-pitching cantus notes, the key
// mode, the reset and the search. Which command runs which of these is written in the command
// table (app/command_table.cpp).

#include "editing/session.h"
#include "view/toolkit.h"

namespace discant {

// "Add ": the entry field's note at playHead; a note that cannot be read beeps.
OSStatus AddNote(Session& session);
// "Del " and backspace: the last cantus note off the score.
void DeleteNote(Session& session);
// "Oct+" (+1) and "Oct-" (-1): the last cantus note an octave up or down.
void MoveLastNoteByOctave(Session& session, int direction);
// "Mode": the key mode the pop-up shows.
OSStatus TakeKeyMode(Session& session);
// "RSET": every note and the key cleared.
void ResetPiece(Session& session);
// "Conv": a soprano for the cantus, or "No Solution Found".
void Solve(Session& session);
// "drwr": the tool drawer opened or closed.
void ToggleToolDrawer(Session& session);

// Backspace deletes, the space bar plays; other keys go on to the application.
OSStatus MainWindowKey(Session& session, const KeyEvent& event);

}  // namespace discant
