#include <gtest/gtest.h>

#include <algorithm>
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

// The refusal fits the message line beside the staff (about 85 characters): a long paste is
// quoted by its start, cut between characters, never inside one.
TEST(TypedNoteRefusal, QuotesALongTextByItsStartSoTheGrammarFits) {
    const std::string rest = " is not a note: " + std::string(kTypedNoteGrammar);
    const std::string pasted = "Kyrie eleison, Christe eleison";
    const std::string accented = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9";  // two bytes each
    EXPECT_EQ(TypedNoteRefusal("A4"), "\u201cA4\u201d" + rest);
    EXPECT_EQ(TypedNoteRefusal(pasted), "\u201cKyrie el\u2026\u201d" + rest);
    EXPECT_EQ(TypedNoteRefusal(accented), "\u201c\u00e9\u00e9\u00e9\u00e9\u2026\u201d" + rest);
    for (const std::string& text : {pasted, accented, std::string(200, 'x')}) {
        const std::string refusal = TypedNoteRefusal(text);
        // Counted in characters: every byte but UTF-8's continuation bytes.
        const auto characters = std::count_if(refusal.begin(), refusal.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        EXPECT_LE(characters, 85) << refusal;
    }
}

}  // namespace
}  // namespace discant
