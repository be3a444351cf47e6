#pragma once

// Changes to a piece, each ending in the consistency check, and what the whole-piece operations
// read of it. First species writes a whole note a bar; a bar is 1..15.

#include <cstdint>

#include "model/piece.h"

namespace discant {

// Writes a whole note of `voice` into bar `bar`, in place of whatever the bar held there.
void PutWholeNote(Piece& piece, int voice, int bar, int pitch, Spelling spelling);
// The same, spelled as the program spells a pitch: a black key as a sharp.
void PutWholeNote(Piece& piece, int voice, int bar, int pitch);
void RemoveNoteAtBar(Piece& piece, int voice, int bar);
// Writes `note` into `voice` in place of every note that sounded during it.
void PutNote(Piece& piece, int voice, const Note& note);
// Takes away the note of `voice` that begins at `onset`, if one does.
void RemoveNoteAt(Piece& piece, int voice, int onset);
void ClearVoice(Piece& piece, int voice);

// What a reset leaves: no note in either voice, the entry at bar 1 and no counterpoint on the
// score. The length, the key, the mode, the species and the cantus's place stay.
void ResetAll(Piece& piece);

// What a solve makes of the piece before its search: the cantus typed so far alone (bars 1 to
// playHead - 1, which become the piece's length), in the key of its first note.
void StartSolve(Piece& piece);
// A search's line (bars 1..n) as the counterpoint after StartSolve; it stands on the score when it
// is whole or partial results are shown. True when it stands there.
bool TakeSolvedLine(Piece& piece, VoiceNotes line, bool complete, bool showPartial);

// The highest pitch of bars 1..lengthOfPiece, counterpoint then cantus; `low` receives the
// lowest, starting from MAX_PITCH. Without a note: 0, and `low` MAX_PITCH.
std::int16_t FindHighLow(const Piece& piece, std::int16_t& low);

// The counterpoint stands on the score: found, written, opened or recalled, or with partial
// results shown, the one a failed search got furthest with.
inline bool CounterpointOnScore(const Piece& piece, bool showPartial) {
    return piece.counterpointShown || showPartial;
}

// The piece as the score shows it: a counterpoint not on the score left out.
Piece PieceOnScore(const Piece& piece, bool showPartial);

}  // namespace discant
