#pragma once

// The key signature of a piece: the key mode says which scale, on a tonic spelled as the piece
// spells it (the first cantus note for the program's own four modes, the final for a named
// church mode).

#include <optional>
#include <string_view>

#include "model/piece.h"

namespace discant {

struct KeySignature {
    int fifths = 0;         // sharps when positive, flats when negative, -7..7
    std::string_view mode;  // the mode's word in MusicXML, empty when there is none to say
};

// Major and Minor take the major or minor key of the tonic (D sharp major becomes E flat major,
// which has a signature). Modal takes the white keys, the scale it admits, named after the
// church mode of a white-key tonic. Penta admits only the black keys: six sharps, or six flats
// when the tonic is spelled flat; MusicXML has no word for that scale among its suggestions, so
// it is named "pentatonic". A named church mode is its white-key form moved to the tonic, its
// final: G Dorian has one flat, F# Dorian four sharps.
KeySignature KeySignatureOf(const Spelling& tonic, int keyMode);

// The key signature of a piece: its mode on the tonic the piece spells, the first cantus note for
// the program's own four modes and the final, the last cantus note, for a named church mode. C
// major's empty signature when there is no cantus.
KeySignature KeySignatureOfPiece(const Piece& piece);

// The key mode a MusicXML mode word stands for, when it names one.
std::optional<int> KeyModeOfWord(std::string_view word);

// The alteration the signature gives a letter: 1, -1 or 0.
int SignatureAlter(int fifths, char step);

}  // namespace discant
