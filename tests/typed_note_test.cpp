#include <gtest/gtest.h>

#include "editing/typed_note.h"
#include "model/spelling.h"

namespace discant {
namespace {

// Over every text of up to three characters: a letter first is a note between 44 and 103, drawn
// where its natural letter is drawn; anything else is refused; only a third character of a
// three-character text outside 0, 1, 2 is faulted.
TEST(ParseTypedNote, EveryShortTextIsANoteAtItsLettersPlaceOrRefused) {
    const std::string alphabet = "ABCDEFGabcdefgHh #b012x";
    const std::string letters = "ABCDEFGabcdefg";
    std::vector<std::string> texts = {""};
    for (char a : alphabet) {
        texts.push_back({a});
        for (char b : alphabet) {
            texts.push_back({a, b});
            for (char c : alphabet) texts.push_back({a, b, c});
        }
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE("\"" + text + "\"");
        const std::optional<TypedNote> note = ParseTypedNote(text);
        ASSERT_EQ(note.has_value(), !text.empty() && letters.find(text[0]) != std::string::npos);
        if (!note) continue;
        EXPECT_GE(note->pitch, 44);
        EXPECT_LE(note->pitch, 103);
        const int sign = note->accidental == kSharp ? 1 : note->accidental == kFlat ? -1 : 0;
        NoteRecord natural;
        SpellRecord(natural, note->pitch - sign);
        EXPECT_EQ(natural.name, note->name);
        EXPECT_EQ(natural.accidental, kNoAccidental);
        EXPECT_EQ(natural.octave, note->octave);
        const bool badThird =
            text.size() == 3 && std::string("012").find(text[2]) == std::string::npos;
        EXPECT_EQ(note->badThirdCharacter, badThird);
    }
}

}  // namespace
}  // namespace discant
