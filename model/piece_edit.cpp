/*
 * Edits a Piece in place and reads what the whole-piece operations need from it. Single notes are
 * placed by binary search, which keeps each voice sorted by onset. Every edit runs AssertPieceOk,
 * so the piece has to be consistent after each call, not just at the end of a series. A solve
 * takes two calls: StartSolve cuts the piece down to the typed cantus, then TakeSolvedLine
 * installs the line found.
 */
#include "model/piece_edit.h"

#include <algorithm>

#include "model/note_record.h"

namespace discant {

namespace {

VoiceNotes& VoiceOf(Piece& piece, int voice) {
    return piece.voices[static_cast<std::size_t>(voice)];
}

}  // namespace

void PutWholeNote(Piece& piece, int voice, int bar, int pitch, Spelling spelling) {
    VoiceNotes& notes = VoiceOf(piece, voice);
    const Note note = WholeNote(bar, pitch, spelling);
    const auto at = std::lower_bound(notes.begin(), notes.end(), note.onset,
                                     [](const Note& n, int tick) { return n.onset < tick; });
    if (at != notes.end() && at->onset == note.onset) {
        *at = note;
    } else {
        notes.insert(at, note);
    }
    AssertPieceOk(piece);
}

void PutWholeNote(Piece& piece, int voice, int bar, int pitch) {
    PutWholeNote(piece, voice, bar, pitch, SharpSpelling(pitch));
}

void RemoveNoteAtBar(Piece& piece, int voice, int bar) {
    VoiceNotes& notes = VoiceOf(piece, voice);
    // The distance from data() turns the pointer found into the iterator that erase needs.
    if (const Note* there = NoteAtBar(notes, bar))
        notes.erase(notes.begin() + (there - notes.data()));
    AssertPieceOk(piece);
}

// A tied note has to go in after the note it is tied to, since the check at the end already looks
// for that next note.
void PutNote(Piece& piece, int voice, const Note& note) {
    VoiceNotes& notes = VoiceOf(piece, voice);
    // Touching is not overlapping: a half note at 4 to 8 removes a whole note at 0 to 8 but leaves
    // one that starts at 8.
    std::erase_if(notes,
                  [&note](const Note& n) { return n.onset < note.End() && note.onset < n.End(); });
    const auto at = std::lower_bound(notes.begin(), notes.end(), note.onset,
                                     [](const Note& n, int tick) { return n.onset < tick; });
    notes.insert(at, note);
    AssertPieceOk(piece);
}

// If the note before is tied to this one, its tie must be cleared first, or the check fails.
void RemoveNoteAt(Piece& piece, int voice, int onset) {
    std::erase_if(VoiceOf(piece, voice), [onset](const Note& n) { return n.onset == onset; });
    AssertPieceOk(piece);
}

void ClearVoice(Piece& piece, int voice) {
    VoiceOf(piece, voice).clear();
    AssertPieceOk(piece);
}

void ResetAll(Piece& piece) {
    for (VoiceNotes& notes : piece.voices) notes.clear();
    piece.playHead = 1;
    piece.counterpointShown = false;
    AssertPieceOk(piece);
}

void StartSolve(Piece& piece) {
    const int length = std::max(0, TypedCantusBars(piece));
    const Note* first = NoteAtBar(piece.Cantus(), 1);
    // Read before the erase below, which may invalidate `first`. A first pitch of 62 gives key 2;
    // an empty bar 1 gives 0.
    piece.keyNumber = static_cast<std::int16_t>(first ? first->pitch % 12 : 0);
    piece.lengthOfPiece = static_cast<std::int16_t>(length);
    VoiceNotes& cantus = piece.voices[kCantusVoice];
    // Drops notes standing beyond the entry point: with five bars typed, everything from tick 40
    // on.
    std::erase_if(cantus, [length](const Note& n) { return n.onset >= length * kTicksPerBar; });
    piece.voices[kCounterpointVoice].clear();
    piece.counterpointShown = false;
    piece.playHead = static_cast<std::int16_t>(length + 1);
    AssertPieceOk(piece);
}

bool TakeSolvedLine(Piece& piece, VoiceNotes line, bool complete, bool showPartial) {
    piece.voices[kCounterpointVoice] = std::move(line);
    piece.counterpointShown = complete || showPartial;
    AssertPieceOk(piece);
    return piece.counterpointShown;
}

std::int16_t FindHighLow(const Piece& piece, std::int16_t& low) {
    low = MAX_PITCH;
    std::int16_t high = 0;
    const int end = piece.lengthOfPiece * kTicksPerBar;
    for (const VoiceNotes& notes : piece.voices) {
        for (const Note& note : notes) {
            // Notes are in time order, so the rest of this voice lies past the end too.
            if (note.onset >= end) break;
            high = std::max(high, note.pitch);
            low = std::min(low, note.pitch);
        }
    }
    return high;
}

Piece PieceOnScore(const Piece& piece, bool showPartial) {
    Piece shown = piece;
    if (!CounterpointOnScore(piece, showPartial)) shown.voices[kCounterpointVoice].clear();
    return shown;
}

}  // namespace discant
