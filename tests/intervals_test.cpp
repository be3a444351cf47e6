#include <gtest/gtest.h>

#include "engine/intervals.h"
#include "model/spelling.h"
#include "tests/support/piece.h"

namespace discant {
namespace {

TEST(IntervalLabel, ReducesModuloTwelveAndIgnoresDirection) {
    const std::pair<int, const char*> cases[] = {
        {0, "uni"},  {1, "m2 "},  {2, "M2 "},  {3, "m3 "},  {4, "M3 "},   {5, "P4 "},  {6, "tri"},
        {7, "P5 "},  {8, "m6 "},  {9, "M6 "},  {10, "m7 "}, {11, "M7 "},  {12, "uni"}, {13, "m2 "},
        {16, "M3 "}, {19, "P5 "}, {24, "uni"}, {-4, "M3 "}, {-13, "m2 "},
    };
    for (const auto& [semitones, label] : cases)
        EXPECT_EQ(IntervalLabel(semitones), label) << semitones;
}

// A record of `voice` filled with the pitch, as the search fills one.
void Fill(Grid& grid, int pitch, int position, int voice) {
    NoteRecord& record = grid[static_cast<std::size_t>(position)][static_cast<std::size_t>(voice)];
    SpellRecord(record, pitch);
    record.voice = static_cast<std::int16_t>(voice);
}

TEST(IntervalRows, LabelOnlyPositionsWithTheirNotesWithinThePiece) {
    Grid c{};
    for (int p = 1; p <= 5; ++p) Fill(c, 50 + p, p, kCantus);
    Fill(c, 70, 1, kSoprano);  // 19 above 51
    Fill(c, 64, 2, kSoprano);
    Fill(c, 70, 4, kSoprano);  // position 3 has none
    Fill(c, 76, 5, kSoprano);
    const IntervalRow harmonic = HarmonicLabels(c, 4);
    EXPECT_EQ(harmonic[1], "P5 ");
    EXPECT_EQ(harmonic[2], "uni");  // an octave
    EXPECT_FALSE(harmonic[3]);
    EXPECT_EQ(harmonic[4], "M3 ");  // a tenth
    EXPECT_FALSE(harmonic[5]) << "beyond the piece";
    const IntervalRow melodic = MelodicLabels(c, 5);
    EXPECT_FALSE(melodic[1]);
    EXPECT_EQ(melodic[2], "tri");
    EXPECT_FALSE(melodic[3]);
    EXPECT_FALSE(melodic[4]);
    EXPECT_EQ(melodic[5], "tri");
}

TEST(IntervalRows, CountASopranoOnlyWhereItsRecordIsInTheSopranoVoice) {
    Grid c{};
    Fill(c, 60, 1, kCantus);
    c[1][kSoprano].pitch = 67;  // a pitch without the voice mark is no note
    EXPECT_FALSE(HarmonicLabels(c, 1)[1]);
    EXPECT_FALSE(HarmonicLabels(c, 0)[1]);
}

// Under Textbook a crossed bar reads as a musician reads it off the staff: the interval, and an
// arrow for where the counterpoint sounds against the cantus; Classic's rows stay as they were.
TEST(IntervalRows, TextbookShowsACrossedIntervalAsCrossed) {
    const struct {
        const char* what;
        CantusPlace cantus;
        std::vector<int> counterpoint;
        const char* second;
    } cases[] = {
        {"above, in place", CantusPlace::Lower, {69, 69}, "M3 "},
        {"above, crossed under F4", CantusPlace::Lower, {69, 62}, "m3\u2193"},
        {"below, in place", CantusPlace::Upper, {50, 50}, "m3 "},
        {"below, crossed over F4", CantusPlace::Upper, {50, 69}, "M3\u2191"},
    };
    for (const auto& c : cases) {
        Piece piece;
        piece.cantusPlace = c.cantus;
        testing::SetPiece(piece, {62, 65}, c.counterpoint);
        EXPECT_EQ(HarmonicLabels(piece, Rulebook::Textbook)[2], c.second) << c.what;
        EXPECT_EQ(MelodicLabels(piece, Rulebook::Textbook)[2]->find("\u2193"), std::string::npos)
            << c.what << ": a step has no crossing";
    }
    Piece crossed;
    testing::SetPiece(crossed, {62, 65}, {69, 62});
    EXPECT_EQ(HarmonicLabels(crossed, Rulebook::Classic)[2], "m3 ");
}

}  // namespace
}  // namespace discant
