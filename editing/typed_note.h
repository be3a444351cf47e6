#pragma once

// Turning the text typed in the entry field into a note: a letter A to G (either case) for the
// third octave, then at most a sharp "#" or a flat "b", then at most an octave count "1" or "2"
// (C1 is middle C). Nothing else is a note.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/piece.h"

namespace discant {

struct TypedNote {
    char name = 'C';  // the typed letter, kept whatever the sign
    std::int16_t pitch = 0;
    std::int16_t accidental = 0;  // 0 none, 1 sharp, 2 flat: the typed sign
    std::int16_t octave = 0;      // the octave number the note is drawn with
};

// The grammar in a student's words, for the refusal of a text that is not a note. The refusal
// is drawn on the message line, which holds about 85 characters beside the staff.
inline constexpr std::string_view kTypedNoteGrammar =
    "A to G, # or b, then 1 or 2 octaves up (C1 is middle C)";

// The opening rest of second and third species, typed as the counterpoint's first entry.
inline constexpr std::string_view kTypedRest = "r";
bool IsTypedRest(std::string_view text);

// "“A4” is not a note: " and the grammar; a long text is quoted by its start.
std::string TypedNoteRefusal(std::string_view text, std::string_view grammar = kTypedNoteGrammar);

// Empty unless the whole text follows the grammar: "A4", "C0", "Cx" and "C#12" are no notes.
std::optional<TypedNote> ParseTypedNote(std::string_view text);

// The typed letter and sign, which the note keeps: a typed D flat is not a C sharp.
Spelling TypedSpelling(const TypedNote& note);

// The text that types `pitch` spelled so ("C#2" for C#5); none where the grammar has no such
// note.
std::optional<std::string> TypedText(int pitch, Spelling spelling);

// What Return will enter, in the scientific names the rest of the program uses: "A1 → A3",
// "r → rest"; "" for an empty field, "not a note" for a text outside the grammar.
std::string TypedNotePreview(std::string_view text);

}  // namespace discant
