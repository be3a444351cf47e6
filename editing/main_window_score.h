#pragma once

// The main window's score as the editing commands draw it: the screen side of a reset (the
// entry field emptied first), the piece's notes one by one, the key and the interval rows.

#include "editing/session.h"
#include "view/score_layout.h"

namespace discant {

// The screen side of a reset: the entry field emptied, the staff area empty with its staves,
// clefs and empty rows, and the check's marks forgotten with it.
void ClearScore(Session& session);
// Draws (or erases) the piece's note of `voice` in bar `bar`, if there is one; `partnered`, beside
// the other voice's note shown there, whose accidental may have to step aside.
void PlotPieceNote(Session& session, int bar, int voice, bool draw = true, RGBA color = kBlack,
                   bool partnered = true);
// Takes the mode from the pop-up and writes the key text.
void DrawKey(Session& session);
// The harmonic row before the melodic one, each cleared and drawn again when switched on, for
// `piece`.
void ShowIntervalRows(Session& session, const Piece& piece);
// Plays the piece when automatic play is on.
void AutoPlay(Session& session);

// The piece as the score shows it: a counterpoint not on the score left out, so that no interval
// row labels it.
Piece PieceOnScore(const Session& session);
// The interval rows that are switched on, drawn anew for the piece on the score.
void RedrawIntervalRows(Session& session);
// After the piece was drawn anew (opened, transposed, recalled): the key text of a piece with a
// counterpoint and the interval rows that are switched on.
void RedrawKeyAndRows(Session& session);

// A piece read from a file or a score, or a sample's cantus, put in place of the one on the
// score: the score cleared as by a reset, then each bar's cantus and counterpoint note drawn.
// The key text and the rows are the caller's.
void ShowLoadedPiece(Session& session, const Piece& loaded);

}  // namespace discant
