#include "editing/typed_note.h"

#include "model/note_record.h"
#include "model/spelling.h"

namespace discant {

namespace {

// The third octave: A2 B2 C3 D3 E3 F3 G3.
std::optional<std::int16_t> BasePitch(char letter) {
    switch (letter) {
        case 'A': case 'a': return 45;
        case 'B': case 'b': return 47;
        case 'C': case 'c': return 48;
        case 'D': case 'd': return 50;
        case 'E': case 'e': return 52;
        case 'F': case 'f': return 53;
        case 'G': case 'g': return 55;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<TypedNote> ParseTypedNote(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::optional<std::int16_t> base = BasePitch(text[0]);
    if (!base) return std::nullopt;

    TypedNote note;
    note.name = static_cast<char>(text[0] & ~0x20);  // upper case
    int pitch = *base;
    if (text.size() >= 2) {
        switch (text[1]) {
            case '#': pitch += 1; note.accidental = kSharp; break;
            case 'b': pitch -= 1; note.accidental = kFlat; break;  // only the lower case is a flat
            case '1': pitch += 12; break;
            case '2': pitch += 24; break;
            default: break;
        }
    }
    if (text.size() == 3) {
        switch (text[2]) {
            case '0': break;
            case '1': pitch += 12; break;
            case '2': pitch += 24; break;
            default: note.badThirdCharacter = true; break;
        }
    }
    note.pitch = static_cast<std::int16_t>(pitch);
    note.octave = DrawnOctave(note.pitch, note.accidental);
    return note;
}

std::int16_t DrawnOctave(std::int16_t pitch, std::int16_t accidental) {
    if (accidental == kFlat) return OctaveOfPitch(pitch + 1);
    if (accidental == kSharp) return OctaveOfPitch(pitch - 1);
    return OctaveOfPitch(pitch);
}

}  // namespace discant
