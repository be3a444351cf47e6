/*
 * Cuts a copy of the piece down to the notes that start within the typed cantus bars, leaving the
 * caller's piece untouched.
 */
#include "exchange/exchange_piece.h"

#include <algorithm>

namespace discant {

Piece NotesOnScore(const Piece& piece) {
    Piece shown = piece;
    const int end = std::clamp(TypedCantusBars(piece), 0, kMaxBars) * kTicksPerBar;
    for (VoiceNotes& voice : shown.voices)
        std::erase_if(voice, [end](const Note& note) { return note.onset >= end; });
    // A tie into a note beyond the end holds nothing.
    for (VoiceNotes& voice : shown.voices)
        if (!voice.empty() && voice.back().End() >= end) voice.back().tie = false;
    // A hidden voice is cleared first, so the flag set next is true only if notes remain.
    if (!piece.counterpointShown) shown.voices[kCounterpointVoice].clear();
    shown.counterpointShown = !shown.voices[kCounterpointVoice].empty();
    return shown;
}

}  // namespace discant
