#pragma once

// Writing the soprano by hand: the "Voice" pop-up chooses the voice that typed notes go into;
// with Soprano chosen, typed notes fill the soprano from position 1 on, and deleting, the octave
// buttons and the stepping commands act on the soprano's last note.
//
// A soprano written by hand is the piece's soprano, as a found one is: the first note written
// takes a failed search's hidden leftover out of the piece and marks the soprano as on the score,
// so it is drawn, played, saved and exported. Only the soprano on the score is written over.

#include <optional>

#include "editing/session.h"

namespace discant {

// "Voic": the voice the pop-up shows becomes the entry voice.
OSStatus TakeEntryVoice(Session& session);
bool EnteringSoprano(const Session& session);

// The typed note at the soprano's next position; a beep when the text is no note or the soprano
// already reaches the end of the cantus.
OSStatus AddSopranoNote(Session& session);
// The soprano's last note off the score; a beep when there is none.
void DeleteSopranoNote(Session& session);
// The soprano's last note moved by `semitones` and spelled anew; a beep when there is none or it
// would leave the soprano's range.
void MoveLastSopranoNote(Session& session, int semitones);

// The soprano note on the score at `position`, none when it has none.
const Note* SopranoNoteAt(const Session& session, int position);
// `pitch` as the soprano at `position` (within the cantus typed), in place of the note there,
// spelled as written or else as a found soprano is, drawn and checked as you write.
void WriteSopranoNote(Session& session, int position, int pitch,
                      std::optional<Spelling> written = std::nullopt);
// The soprano note at `position` taken away; it has one.
void EraseSopranoNote(Session& session, int position);

}  // namespace discant
