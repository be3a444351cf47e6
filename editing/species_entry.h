#pragma once

// Writing the counterpoint by hand in second to fourth species (fifth: florid_entry.h): beat by
// beat, each note of the
// species' length (engine/species/species_offer.h), a whole note in the last bar. The typed
// field and clicks fill the next beat; a click may also write over a beat already written, or
// take the last note away; Delete takes the last note (or the opening rest). The opening rest
// is typed as "r" while nothing is written, or left by writing the first note on the second
// beat.

#include <optional>

#include "editing/session.h"
#include "engine/species/species_problem.h"

namespace discant {

// The piece's species writes its counterpoint by beats rather than a whole note a bar.
bool WritesByBeats(const Piece& piece);

// The exercise of the cantus typed so far in the piece's species, under the rules in force.
SpeciesProblem WindowSpeciesProblem(const Session& session);
// The same, judging the counterpoint on the score as written: a D flat is not a C sharp.
SpeciesProblem WrittenSpeciesProblem(const Session& session);
// The counterpoint on the score as slots, from the first up to the first one not written:
// kRestSlot for the opening rest, then pitches. Notes that do not fit the species' beats end it.
SpeciesLine WrittenLine(const Session& session);

// A check mark's place (a slot from 1, as a first-species position is a bar from 1) and the
// tick it stands at; the note written there, if any.
int PlaceOnset(int species, int place);
// The typed "r": the opening rest, written; the field empties for the first note.
void WriteOpeningRest(Session& session, Control& field);
// A hint's pale head at `place`, of the slot's length, spelled as an entered note would be.
Note PlaceNote(const Session& session, int place, int pitch);

// Before a counterpoint note is written by hand: the hint's heads and a failed search's leftover
// go, and the piece takes the typed cantus's length and key.
void BeginCounterpointNote(Session& session);

// Where the next counterpoint note goes, as a tick; none when the line is whole.
std::optional<int> NextEntryTick(const Session& session);

// The typed note (or "r" for the opening rest) at the next beat.
OSStatus AddSpeciesNote(Session& session);
void DeleteSpeciesNote(Session& session);
void MoveLastSpeciesNote(Session& session, int semitones);
// A click on the counterpoint's staff at the beat of `tick` and `pitch` (as the key has the
// place clicked, `spelled` so): on the next beat, or over a written one, the note; on the last
// note at its own staff place (`onTheNote`), that note away. Anywhere else a beep and a message.
void ClickSpeciesCounterpoint(Session& session, int tick, int pitch,
                              std::optional<Spelling> spelled, bool onTheNote);
// The beat a click at `x` on the engraved score falls on, as its tick: the nearest of the
// cantus typed so far.
std::optional<int> BeatTickAt(const Session& session, double x);

}  // namespace discant
