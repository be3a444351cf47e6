#include <gtest/gtest.h>

#include <regex>

#include "editing/typed_note.h"
#include "model/spelling.h"

namespace discant {
namespace {

// Over every text of up to four characters: exactly the texts of the grammar (a letter, a sign,
// an octave count) are notes, between 44 and 80 and drawn where their natural letter is drawn.
TEST(ParseTypedNote, ExactlyTheGrammarsTextsAreNotesAtTheirLettersPlace) {
    const std::string alphabet = "ABCDEFGabcdefgHh #b0123x";
    const std::regex grammar("[A-Ga-g][#b]?[12]?");
    std::vector<std::string> texts = {""};
    for (std::size_t from = 0; texts[from].size() < 4; ++from) {
        for (char c : alphabet) texts.push_back(texts[from] + c);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE("\"" + text + "\"");
        const std::optional<TypedNote> note = ParseTypedNote(text);
        ASSERT_EQ(note.has_value(), std::regex_match(text, grammar));
        if (!note) continue;
        EXPECT_GE(note->pitch, 44);
        EXPECT_LE(note->pitch, 80);
        const int sign = note->accidental == kSharp ? 1 : note->accidental == kFlat ? -1 : 0;
        NoteRecord natural;
        SpellRecord(natural, note->pitch - sign);
        EXPECT_EQ(natural.name, note->name);
        EXPECT_EQ(natural.accidental, kNoAccidental);
        EXPECT_EQ(natural.octave, note->octave);
    }
}

// The preview names the note by its typed letter and sign in scientific octaves (C4 is middle C),
// also where the sign crosses the octave's edge.
TEST(TypedNotePreview, NamesTheTypedNoteScientifically) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"A1", "A1 \u2192 A3"},
        {"C1", "C1 \u2192 C4"},
        {"d", "D \u2192 D3"},
        {"bb1", "Bb1 \u2192 Bb3"},
        {"Ab", "Ab \u2192 Ab2"},
        {"Cb", "Cb \u2192 Cb3"},
        {"B#", "B# \u2192 B#2"},
        {"G#2", "G#2 \u2192 G#5"},
        {"A4", "not a note"},
        {"Cx", "not a note"},
    };
    for (const auto& [text, preview] : cases) EXPECT_EQ(TypedNotePreview(text), preview) << text;
}

}  // namespace
}  // namespace discant
