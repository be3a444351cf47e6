/*
 * Checks that note names and interval names are derived from the mode and cantus of a problem and
 * not from semitone counts alone. The first test goes from a SearchProblem to a ModeSpelling, then
 * spells two pitches and names the interval between them in words and as a short label. The second
 * solves a sample under Textbook and reads the spelling back from the soprano's records and the
 * label rows, then checks the staff position of a record spelled as a flat.
 */
#include <gtest/gtest.h>

#include "engine/intervals.h"
#include "engine/mode_spelling.h"
#include "engine/solve.h"
#include "model/record_grid.h"
#include "model/spelling.h"
#include "storage/samples.h"
#include "tests/support/piece.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

// Letters come from the mode: the collection that holds the cantus, the raised leading tone, the
// flat of musica ficta; intervals follow from the letters.
TEST(ModeSpelling, SpellsNotesAndIntervalsFromTheMode) {
    struct Case {
        const char* what;
        SearchProblem problem;
        int low, high;
        const char* lowName;
        const char* highName;
        // The words keep the full size of a compound interval, while the label reduces it: a
        // twelfth is labelled P5. Octaves and double octaves reduce to P8, and P1 is kept for a
        // true unison.
        const char* words;
        const char* label;
    };
    const SearchProblem dorian = testing::CantusProblem({62, 65, 64, 62});
    const SearchProblem dMinor = testing::CantusProblem({62, 65, 64, 62}, kMinor);
    const SearchProblem gDorian = testing::CantusProblem({55, 58, 57, 55});  // with B flat
    const SearchProblem eMajor = testing::CantusProblem({64, 66, 68, 64}, kMajor);
    const SearchProblem dMajor = testing::CantusProblem({62, 65, 64, 62}, kMajor);
    // Letters decide the interval. From F4 (65) to C#5 (73) is 8 semitones, as wide as a minor
    // sixth, but F to C spans five letters, so the result is an augmented fifth, A5.
    const Case cases[] = {
        {"C# over F in D minor", dMinor, 65, 73, "F4", "C#5", "augmented fifth", "A5 "},
        {"B flat ficta over D", dorian, 62, 70, "D4", "Bb4", "minor sixth", "m6 "},
        {"the Dorian leading tone", dorian, 64, 73, "E4", "C#5", "major sixth", "M6 "},
        {"a twelfth", dorian, 50, 69, "D3", "A4", "perfect twelfth", "P5 "},
        {"a double octave", dorian, 50, 74, "D3", "D5", "double octave", "P8 "},
        {"an octave", dorian, 62, 74, "D4", "D5", "octave", "P8 "},
        {"a unison", dorian, 62, 62, "D4", "D4", "unison", "P1 "},
        {"a tenth", dorian, 50, 66, "D3", "F#4", "major tenth", "M3 "},
        {"F-B, the tritone", dorian, 65, 71, "F4", "B4", "augmented fourth", "A4 "},
        {"G Dorian keeps its flat", gDorian, 55, 70, "G3", "Bb4", "minor tenth", "m3 "},
        {"E major's sharps", eMajor, 63, 68, "D#4", "G#4", "perfect fourth", "P4 "},
        {"F natural in D major, not E#", dMajor, 65, 69, "F4", "A4", "major third", "M3 "},
        {"C natural in D major, not B#", dMajor, 60, 64, "C4", "E4", "major third", "M3 "},
    };
    for (const Case& c : cases) {
        const ModeSpelling spelling = SpellingOf(c.problem);
        const SpelledInterval interval = IntervalBetween(spelling, c.low, c.high);
        EXPECT_EQ(SpelledName(spelling, c.low), c.lowName) << c.what;
        EXPECT_EQ(SpelledName(spelling, c.high), c.highName) << c.what;
        EXPECT_EQ(IntervalWords(interval), c.words) << c.what;
        EXPECT_EQ(IntervalLabelOf(interval), c.label) << c.what;
    }
    // This cantus begins and ends on E (64) with D and C natural, which marks it as Phrygian.
    EXPECT_TRUE(SpellingOf(testing::CantusProblem({64, 60, 62, 60, 57, 64})).phrygian);
    EXPECT_FALSE(SpellingOf(dorian).phrygian);
}

// Under Textbook the soprano of a solve is spelled from the mode and the rows name octaves "P8";
// under Classic both stay as they were.
TEST(ModeSpelling, TextbookSolvesSpellTheSopranoAndNameOctaves) {
    Piece c;
    SetSampleCantus(c, FindSample("Dor1")->records);
    // The fixed seed keeps the solve repeatable, since the pitch expected in bar 10 belongs to one
    // particular solution.
    RandomSource random(4);
    ASSERT_TRUE(testing::SolveTypedCantus(c, DefaultSwitches(Rulebook::Textbook),
                                          Rulebook::Textbook, false, random));
    const NoteRecord leadingTone = GridOf(c)[10][kSoprano];
    EXPECT_EQ(leadingTone.pitch, 73);
    EXPECT_EQ(leadingTone.name, 'C');
    EXPECT_EQ(leadingTone.accidental, kSharp);
    EXPECT_EQ(*HarmonicLabels(c, Rulebook::Textbook)[11], "P8 ");
    // The same records are labelled twice, so the difference comes from the rulebook passed in and
    // not from the solve.
    EXPECT_EQ(*HarmonicLabels(c, Rulebook::Classic)[11], "uni");

    NoteRecord flat;
    // The argument -1 asks for a flat, while the record stores it as kFlat. Staff position follows
    // the letter: 82 is compared with B natural, 83, and must share its octave and ledger lines.
    SpellRecordAs(flat, 82, -1);  // B flat above the treble staff sits where B does
    NoteRecord b;
    SpellRecord(b, 83);
    EXPECT_EQ(flat.name, 'B');
    EXPECT_EQ(flat.accidental, kFlat);
    EXPECT_EQ(flat.pitch, 82);
    EXPECT_EQ(flat.octave, b.octave);
    EXPECT_EQ(flat.ledgerLines, b.ledgerLines);
    EXPECT_EQ(flat.ledgerShift, b.ledgerShift);
}

}  // namespace
}  // namespace discant
