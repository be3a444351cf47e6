#include "editing/typed_note.h"

#include "model/note_record.h"
#include "model/spelling.h"
#include "model/utf8_text.h"

namespace discant {

namespace {

char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Octaves added by an octave count character.
std::optional<int> OctaveCount(char c) {
    if (c < '1' || c > '2') return std::nullopt;
    return 12 * (c - '0');
}

int Alteration(const TypedNote& note) {
    return note.accidental == kSharp ? 1 : note.accidental == kFlat ? -1 : 0;
}

}  // namespace

// The third octave: A2 B2 C3 D3 E3 F3 G3.
constexpr std::string_view kLetters = "ABCDEFG";
constexpr int kBasePitches[] = {45, 47, 48, 50, 52, 53, 55};

std::optional<TypedNote> ParseTypedNote(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::size_t letter = kLetters.find(UpperCase(text[0]));
    if (letter == std::string_view::npos) return std::nullopt;
    text.remove_prefix(1);

    TypedNote note;
    note.name = kLetters[letter];
    int pitch = kBasePitches[letter];
    // Only the lower-case b is a flat.
    if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        note.accidental = text[0] == '#' ? kSharp : kFlat;
        pitch += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    if (!text.empty()) {
        const std::optional<int> octaves = OctaveCount(text[0]);
        if (!octaves) return std::nullopt;
        pitch += *octaves;
        text.remove_prefix(1);
    }
    if (!text.empty()) return std::nullopt;
    note.pitch = static_cast<std::int16_t>(pitch);
    note.octave = DrawnOctave(note.pitch, note.accidental);
    return note;
}

std::optional<std::string> TypedText(int pitch, Spelling spelling) {
    const std::size_t letter = kLetters.find(spelling.letter);
    if (letter == std::string_view::npos || spelling.alter < -1 || spelling.alter > 1)
        return std::nullopt;
    const int above = pitch - spelling.alter - kBasePitches[letter];
    if (above < 0 || above > 24 || above % 12 != 0) return std::nullopt;
    std::string text(1, spelling.letter);
    if (spelling.alter != 0) text += spelling.alter > 0 ? "#" : "b";
    if (above > 0) text += std::to_string(above / 12);
    return text;
}

Spelling TypedSpelling(const TypedNote& note) {
    return {note.name, static_cast<std::int8_t>(Alteration(note))};
}

std::string TypedNoteRefusal(std::string_view text, std::string_view grammar) {
    // A long paste is quoted by its start, so that the grammar still fits the message line.
    constexpr std::size_t kQuoted = 8;
    std::string quoted(CutBetweenCharacters(text, kQuoted));
    if (quoted.size() < text.size()) quoted += "\u2026";
    return "\u201c" + quoted + "\u201d is not a note: " + std::string(grammar);
}

bool IsTypedRest(std::string_view text) {
    return text.size() == 1 && UpperCase(text[0]) == 'R';
}

std::string TypedNotePreview(std::string_view text) {
    if (text.empty()) return {};
    if (IsTypedRest(text)) return std::string(text) + " \u2192 rest";
    const std::optional<TypedNote> note = ParseTypedNote(text);
    if (!note) return "not a note";
    const int alter = Alteration(*note);
    std::string sign = alter > 0 ? "#" : alter < 0 ? "b" : "";
    // The typed text as written again, then the scientific name: the octave of the letter's
    // natural note, MIDI 60 being C4.
    std::string typed =
        std::string(1, note->name) + sign + std::string(text.substr(1 + sign.size()));
    return typed + " \u2192 " + note->name + sign + std::to_string((note->pitch - alter) / 12 - 1);
}

}  // namespace discant
