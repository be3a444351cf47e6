#pragma once

// The key signature written for the key chosen: the tonic is the first cantus note, spelled as
// the record holds it, and the key mode says which scale.

#include <optional>
#include <string_view>

#include "exchange/written_pitch.h"

namespace discant {

struct KeySignature {
    int fifths = 0;         // sharps when positive, flats when negative, -7..7
    std::string_view mode;  // the mode's word in MusicXML, empty when there is none to say
};

// Major and Minor take the major or minor key of the tonic (D sharp major becomes E flat major,
// which has a signature). Modal takes the white keys, the scale it admits, named after the
// church mode of a white-key tonic. Penta admits only the black keys: six sharps, or six flats
// when the tonic is spelled flat; MusicXML has no word
// for that scale among its suggestions, so it is named "pentatonic".
KeySignature KeySignatureOf(const WrittenPitch& tonic, int keyMode);

// The key mode a MusicXML mode word stands for, when it names one.
std::optional<int> KeyModeOfWord(std::string_view word);

// The alteration the signature gives a letter: 1, -1 or 0.
int SignatureAlter(int fifths, char step);

}  // namespace discant
