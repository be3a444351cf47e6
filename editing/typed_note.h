#pragma once

// Turning the text typed in the entry field into a cantus note: a letter A to G (either case)
// for the third octave, then a sharp "#", a flat "b" or an octave count "1" or "2", then, in a
// text of exactly three characters, one more octave count "0", "1" or "2".

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/piece.h"

namespace discant {

struct TypedNote {
    char name = 'C';  // the typed letter, kept whatever the sign
    std::int16_t pitch = 0;
    std::int16_t accidental = 0;     // 0 none, 1 sharp, 2 flat: the typed sign
    std::int16_t octave = 0;         // the octave number the note is drawn with
    bool badThirdCharacter = false;  // the note is entered all the same, with a beep
};

// Empty when the text is empty or begins with anything but a note letter. A fourth and later
// character are ignored, and so is the third of such a text ("C#12" is C sharp, 49).
std::optional<TypedNote> ParseTypedNote(std::string_view text);

// The typed letter and sign, which the note keeps: a typed D flat is not a C sharp.
Spelling TypedSpelling(const TypedNote& note);

}  // namespace discant
