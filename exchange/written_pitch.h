#pragma once

// A note as notation programs write it: a letter, a chromatic alteration and the octave of the
// letter (middle C is C4), and how such a note becomes one of our records.

#include <optional>
#include <string>

#include "model/note_record.h"
#include "model/piece.h"

namespace discant {

struct WrittenPitch {
    char step = 'C';  // 'A'..'G'
    int alter = 0;    // -1 flat, 0 natural, 1 sharp (others only on the way in)
    int octave = 4;

    int Midi() const;
    friend bool operator==(const WrittenPitch&, const WrittenPitch&) = default;
};

// The record's own letter and accidental, at the octave its pitch gives that letter.
WrittenPitch WrittenPitchOf(const NoteRecord& record);

// The note's own spelling at the octave of its letter.
WrittenPitch WrittenPitchOf(const Note& note);

// "C#4", "Bb3": the name a musician reads.
std::string PitchText(const WrittenPitch& written);

// The lowest and highest pitch a voice can hold: the staves' ledger lines and the search's
// candidates reach that far.
inline constexpr int kLowestHeldPitch = 33;   // A1
inline constexpr int kHighestHeldPitch = 91;  // G6

// The record Discant holds for a written note of `voice`, spelled as the program would store it:
// a natural and a single sharp or flat keep their spelling (E# stays E#, as a typed one does);
// a double sign, which a composition file could not bring back, is spelled from the pitch. None
// when the pitch lies outside the held range.
std::optional<NoteRecord> RecordOf(const WrittenPitch& written, int voice);

}  // namespace discant
