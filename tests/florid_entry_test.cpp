// Fifth species typed in the note field with each note's length: what the field refuses, with a
// beep and a message, and what it writes.

#include <gtest/gtest.h>

#include "editing/florid_entry.h"
#include "editing/species_choice.h"
#include "editing/tutor_state.h"
#include "engine/rules.h"
#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::StartedApp;

// Fux's Dorian cantus of four bars typed, fifth species, the counterpoint chosen for typing.
void StartFloridExercise(StartedApp& s) {
    s.app.rules.rulebook = Rulebook::Textbook;
    s.app.rules.kRulesCheckBox = DefaultSwitches(Rulebook::Textbook);
    s.Main().ControlAt(kSpeciesCtrlID).Choose(5);
    for (const char* note : {"D1", "F1", "E1", "D1"}) s.Type(note);
    s.Main().ControlAt(kVoiceCtrlID).Choose(kSopranoEntry);
}

TEST(FloridEntry, RefusesWhatTheLineCannotHoldSayingWhy) {
    const struct {
        std::vector<const char*> before;
        const char* typed;
        const char* message;
    } cases[] = {
        {{},
         "5D1",
         "\u201c5D1\u201d is not a note: type a length 1, 2, 4 or 8, then the note: 4D1"},
        {{}, "4.A1", "Fifth species writes no dotted quarter note"},
        {{}, "~4A1", "There is no note before to tie from"},
        {{"2A1"}, "~4C2", "A tie joins two notes of one pitch: type the note before again"},
        {{"4A1", "8B1"}, "4C2", "The eighth note at bar 1, beat 2 needs its pair: type an eighth"},
        {{"8A1", "8B1"}, "~4B1", "Fifth species ties no eighth note"},
        {{"2.A1"}, "2B1", "A half note at bar 1, beat 4 would cross the barline: tie with ~"},
        {{"1A1", "1C2", "1B1"}, "2A1", "The last bar holds a whole note"},
        {{"4A1"}, "r", "Only the counterpoint's first half may be a rest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        StartedApp s;
        StartFloridExercise(s);
        for (const char* note : c.before) s.Type(note);
        const VoiceNotes before = s.app.piece.Counterpoint();
        ASSERT_EQ(before.size(), c.before.size());
        ASSERT_EQ(s.toolkit.BeepCount(), 0);
        s.Type(c.typed);
        EXPECT_EQ(s.toolkit.BeepCount(), 1);
        EXPECT_EQ(s.app.messageLine, c.message);
        EXPECT_EQ(s.app.piece.Counterpoint(), before);
    }
}

// A length typed holds for the notes after it; the last bar takes its whole note unasked; a tie
// joins the note before; Delete takes the tie away with the note it led to.
TEST(FloridEntry, WritesEachNoteWhereTheOneBeforeEnds) {
    StartedApp s;
    StartFloridExercise(s);
    s.app.tutor.checkAsYouWrite = false;  // its beeps at the faults this line has
    for (const char* note : {"r", "2A1", "~4A1", "B1", "8C2", "8B1", "4A1", "2.G1", "~4G1", "A1"})
        s.Type(note);
    ASSERT_EQ(s.toolkit.BeepCount(), 0) << s.app.messageLine;
    std::vector<std::pair<int, int>> onsetsAndLengths;
    for (const Note& n : s.app.piece.Counterpoint())
        onsetsAndLengths.emplace_back(n.onset, n.length);
    constexpr int q = kTicksPerBar / 4, e = kTicksPerBar / 8;
    EXPECT_EQ(onsetsAndLengths, (std::vector<std::pair<int, int>>{{2 * q, 2 * q},
                                                                  {4 * q, q},
                                                                  {5 * q, q},
                                                                  {6 * q, e},
                                                                  {6 * q + e, e},
                                                                  {7 * q, q},
                                                                  {8 * q, 3 * q},
                                                                  {11 * q, q},
                                                                  {12 * q, 4 * q}}));
    EXPECT_TRUE(s.app.piece.Counterpoint()[0].tie);
    EXPECT_TRUE(s.app.piece.Counterpoint()[6].tie);
    EXPECT_FALSE(FloridNextTick(s.app)) << "written to the end";
    EXPECT_EQ(FloridWrittenLine(s.app).size(), 13u) << "every quarter of three bars and the last";

    s.toolkit.SendCommand(&s.Main(), {"Del "});
    s.toolkit.SendCommand(&s.Main(), {"Del "});
    EXPECT_EQ(s.app.piece.Counterpoint().size(), 7u);
    EXPECT_FALSE(s.app.piece.Counterpoint()[6].tie) << "the tie went with the note it led to";
    EXPECT_EQ(FloridNextTick(s.app), 11 * q);
}

TEST(FloridEntry, PreviewNamesTheLength) {
    EXPECT_EQ(FloridPreview("4D1"), "4D1 \u2192 quarter note D4");
    EXPECT_EQ(FloridPreview("~2.A2"),
              "~2.A2 \u2192 dotted half note A4, tied from the note before");
    EXPECT_EQ(FloridPreview("D1"), "D1 \u2192 D4") << "no length: the one typed last";
    EXPECT_EQ(FloridPreview("3D1"), "not a note");
}

}  // namespace
}  // namespace discant
