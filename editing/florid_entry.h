#pragma once

// Writing a fifth-species counterpoint by hand: each note of the length the student chooses.
// The entry field takes the length's key before the note: 1 whole, 2 half, 4 quarter, 8 eighth
// (the values the Species table offers), a dot after it for a dotted note, and "~" first to tie
// the note from the one before, of the same pitch: "4D1", "2.F", "~4F". A note typed without a
// length takes the one typed last. Each note goes where the one before ends; the
// last bar holds a whole note; "r" first leaves the opening half rest.

#include <optional>
#include <string>
#include <string_view>

#include "editing/session.h"
#include "engine/species/species_problem.h"

namespace discant {

struct FloridTyped {
    std::string note;           // the note as the entry field's grammar spells it, or "r"
    std::optional<int> length;  // ticks; none when no key was typed
    bool tie = false;
};

// The typed text split into length, note and tie; none when the length or tie is malformed
// (the note itself is parsed by the note field's grammar).
std::optional<FloridTyped> ParseFloridText(std::string_view text);

// "4 → quarter", as the refusal and the preview say it.
std::string LengthName(int ticks);

// What Return will enter in fifth species: "4D1 → quarter note D4", "~2A2 → half note A4,
// tied from the note before"; as the note field's own preview where no length is typed.
std::string FloridPreview(std::string_view text);

// The florid line written so far as the search's quarter cells (a lone first eighth waits for
// its pair and is left out).
SpeciesLine FloridWrittenLine(const Session& session);
// Where the next note goes; none when the line is whole.
std::optional<int> FloridNextTick(const Session& session);

OSStatus AddFloridNote(Session& session);
void DeleteFloridNote(Session& session);
void MoveLastFloridNote(Session& session, int semitones);

}  // namespace discant
