#include <gtest/gtest.h>

#include "engine/intervals.h"
#include "model/spelling.h"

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

}  // namespace
}  // namespace discant
