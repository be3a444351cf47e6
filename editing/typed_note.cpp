#include "editing/typed_note.h"

#include "model/note_record.h"
#include "model/spelling.h"

namespace discant {

namespace {

char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Octaves added by an octave count character.
std::optional<int> OctaveCount(char c) {
    if (c < '0' || c > '2') return std::nullopt;
    return 12 * (c - '0');
}

}  // namespace

std::optional<TypedNote> ParseTypedNote(std::string_view text) {
    // The third octave: A2 B2 C3 D3 E3 F3 G3.
    constexpr std::string_view kLetters = "ABCDEFG";
    constexpr int kBasePitches[] = {45, 47, 48, 50, 52, 53, 55};
    if (text.empty()) return std::nullopt;
    const std::size_t letter = kLetters.find(UpperCase(text[0]));
    if (letter == std::string_view::npos) return std::nullopt;

    TypedNote note;
    note.name = kLetters[letter];
    int pitch = kBasePitches[letter];
    if (text.size() >= 2) {
        // Only the lower-case b is a flat; any other character adds nothing.
        if (text[1] == '#') {
            pitch += 1;
            note.accidental = kSharp;
        } else if (text[1] == 'b') {
            pitch -= 1;
            note.accidental = kFlat;
        } else {
            pitch += OctaveCount(text[1]).value_or(0);
        }
    }
    if (text.size() == 3) {
        const std::optional<int> octaves = OctaveCount(text[2]);
        pitch += octaves.value_or(0);
        note.badThirdCharacter = !octaves;
    }
    note.pitch = static_cast<std::int16_t>(pitch);
    note.octave = DrawnOctave(note.pitch, note.accidental);
    return note;
}

Spelling TypedSpelling(const TypedNote& note) {
    const std::int8_t alter = note.accidental == kSharp ? 1 : note.accidental == kFlat ? -1 : 0;
    return {note.name, alter};
}

}  // namespace discant
