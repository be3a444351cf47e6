#pragma once

// The main window's score when the piece stands on a staff a voice: drawn whole from the piece
// and from what the tutor, the entry and playback put on it, after every change. On the grand
// staff the score is drawn note by note as it always was, and this does nothing but notice the
// way back.

#include <optional>

#include "editing/session.h"

namespace discant {

// What the engraving shows besides the notes: the check's marks and the chosen fault, the hint's
// pale heads, the entry marker, the playback marker at `playbackBar`, and the interval rows that
// are switched on.
ScoreDecorations DecorationsOf(const Session& session, std::optional<int> playbackBar = {});

// Draws the engraved score anew, or, when the piece has just gone back to the grand staff, the
// grand staff with the piece.
void RefreshScore(Session& session, std::optional<int> playbackBar = {});

// The bar and staff step a click on the engraved score names, with the voice of the staff it
// falls on; none outside the staves. A click right of the last note names the bar after it.
struct EngravedClick {
    int bar = 0;
    int voice = 0;
    int step = 0;  // diatonic, from C-1: 7 x octave + letter from C, middle C at 35
};
std::optional<EngravedClick> ClickOnEngraving(const Session& session, Point at);

}  // namespace discant
