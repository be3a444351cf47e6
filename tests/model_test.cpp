/*
 * Checks how a pitch is turned into the letter, accidental, octave and ledger lines of a note, and
 * how a piece changes when it is scanned, reset or prepared for a solve. The pitch functions are
 * compared with a formula or a table over pitches 0 to 127, and a record test checks the same
 * properties together on chosen pitches. The piece tests each build their own Piece, so nothing
 * passes between them. Within one test the steps build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "model/piece_edit.h"
#include "model/record_grid.h"
#include "model/spelling.h"

namespace discant {
namespace {

struct Filled {
    int pitch;
    char name;
    int accidental;
    // Goes up at A, not at C: pitch 44 (G sharp) has octave 4 and pitch 45 (A) has octave 5.
    int octave;
    // Signed: negative for pitches 33 to 40, positive for 60, 61 and 81 to 92, and zero elsewhere.
    int ledgerLines;
    // Separates neighbouring letters that take the same number of lines: 88 (E) and 89 (F) both
    // have three, and only F has the shift.
    int ledgerShift;
};

// Filling a record spells it: letter, sharp for black keys, A-based octave, ledger lines.
TEST(FillNote, SpellsEveryField) {
    // Pairs such as 8 and 9, 44 and 45, or 68 and 69 sit on both sides of an octave step, where an
    // error of one would show.
    const Filled cases[] = {
        {61, 'C', 1, 6, 1, 0},  {83, 'B', 0, 8, 1, 1},  {38, 'D', 0, 4, -2, 1},
        {44, 'G', 1, 4, 0, 0},  {45, 'A', 0, 5, 0, 0},  {56, 'G', 1, 5, 0, 0},
        {57, 'A', 0, 6, 0, 0},  {60, 'C', 0, 6, 1, 0},  {68, 'G', 1, 6, 0, 0},
        {69, 'A', 0, 7, 0, 0},  {92, 'G', 1, 8, 4, 0},  {33, 'A', 0, 4, -3, 0},
        {35, 'B', 0, 4, -3, 1}, {40, 'E', 0, 4, -1, 0}, {88, 'E', 0, 8, 3, 0},
        {89, 'F', 0, 8, 3, 1},  {0, 'C', 0, 1, 0, 0},   {8, 'G', 1, 1, 0, 0},
        {9, 'A', 0, 2, 0, 0},
    };
    for (const Filled& s : cases) {
        const NoteRecord r = RecordOfNote(WholeNote(3, s.pitch, SharpSpelling(s.pitch)), kSoprano);
        SCOPED_TRACE(s.pitch);
        EXPECT_EQ(r.name, s.name);
        EXPECT_EQ(r.pitch, s.pitch);
        EXPECT_EQ(r.accidental, s.accidental);
        EXPECT_EQ(r.octave, s.octave);
        EXPECT_EQ(r.ledgerLines, s.ledgerLines);
        EXPECT_EQ(r.ledgerShift, s.ledgerShift);
        EXPECT_EQ(r.filled, 1);
        EXPECT_EQ(r.voice, kSoprano);
    }
}

// The octave number is ceiling((pitch - 8) / 12 + 1) in single precision for every pitch.
TEST(GetOctave, MatchesTheFloatingPointFormulaForEveryPitch) {
    for (int pitch = 0; pitch <= 127; ++pitch) {
        const float exact = static_cast<float>(pitch - 8) / 12.0f + 1.0f;
        // The cast truncates, which equals rounding down here because the smallest value, at pitch
        // 0, is still positive (about 0.33). The next line then adds one unless the value was
        // whole: pitch 44 gives exactly 4 and stays 4, pitch 45 gives about 4.08 and becomes 5.
        int ceiling = static_cast<int>(exact);
        if (static_cast<float>(ceiling) < exact) ++ceiling;
        EXPECT_EQ(OctaveOfPitch(pitch), ceiling) << pitch;
    }
}

TEST(GetLegerLines, FollowsTheLedgerTableAcrossTheWholeRange) {
    struct Row {
        int from, to, lines, shift;
    };
    // Both ends of a row are inclusive, and the rows follow on without a gap from 0 to 127, so a
    // changed boundary must be moved in two neighbouring rows.
    const Row table[] = {
        {0, 32, 0, 0},   {33, 34, -3, 0}, {35, 35, -3, 1}, {36, 37, -2, 0}, {38, 39, -2, 1},
        {40, 40, -1, 0}, {41, 59, 0, 0},  {60, 61, 1, 0},  {62, 80, 0, 0},  {81, 82, 1, 0},
        {83, 83, 1, 1},  {84, 85, 2, 0},  {86, 87, 2, 1},  {88, 88, 3, 0},  {89, 90, 3, 1},
        {91, 92, 4, 0},  {93, 127, 0, 0},
    };
    for (const Row& row : table) {
        for (int pitch = row.from; pitch <= row.to; ++pitch) {
            // Starts at a value no row expects, so the check fails if the function leaves the
            // shift unwritten, even where the answer is 0.
            std::uint8_t shift = 99;
            EXPECT_EQ(GetLegerLines(pitch, shift), row.lines) << pitch;
            EXPECT_EQ(shift, row.shift) << pitch;
        }
    }
}

TEST(GetNoteName, SpellsBlackKeysAsTheSharpOfTheLetterBelow) {
    // Indexed by pitch modulo 12, in step with the sharps below: pitch 70 gives index 10, an A
    // with a sharp.
    const char names[] = "CCDDEFFGGAAB";
    const int sharps[] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    for (int pitch = 0; pitch <= 127; ++pitch) {
        EXPECT_EQ(GetNoteName(pitch), names[pitch % 12]);
        EXPECT_EQ(GetAccidental(pitch), sharps[pitch % 12]);
    }
}

TEST(FindHighLow, CoversSopranoAndCantusOfThePieceOnly) {
    Piece c;
    std::int16_t low = 0;
    // With no notes the highest is 0 and the lowest 80, the values the search starts from; the 0
    // passed in as low is overwritten.
    EXPECT_EQ(FindHighLow(c, low), 0);
    EXPECT_EQ(low, 80);

    c.lengthOfPiece = 2;
    PutWholeNote(c, kCounterpointVoice, 1, 82);
    PutWholeNote(c, kCantusVoice, 2, 85);
    EXPECT_EQ(FindHighLow(c, low), 85);
    EXPECT_EQ(low, 80) << "the lowest stays 80 when every note lies above it";

    PutWholeNote(c, kCounterpointVoice, 2, 40);
    // Position 3 lies past the length of 2, so the lowest must come out as 40, not 30.
    PutWholeNote(c, kCantusVoice, 3, 30);  // beyond lengthOfPiece
    EXPECT_EQ(FindHighLow(c, low), 85);
    EXPECT_EQ(low, 40);
}

TEST(ResetAll, EmptiesTheVoicesAndCursorButKeepsLengthKeyAndMode) {
    Piece c;
    PutWholeNote(c, kCantusVoice, 1, 62);
    PutWholeNote(c, kCounterpointVoice, 1, 66);
    c.playHead = 16;
    c.lengthOfPiece = 9;
    c.counterpointShown = true;
    c.keyNumber = 4;
    c.mode = kMinor;
    ResetAll(c);
    EXPECT_TRUE(c.Cantus().empty());
    EXPECT_TRUE(c.Counterpoint().empty());
    EXPECT_EQ(c.playHead, 1);
    EXPECT_FALSE(c.counterpointShown);
    EXPECT_EQ(c.lengthOfPiece, 9);
    EXPECT_EQ(c.keyNumber, 4);
    EXPECT_EQ(c.mode, kMinor);
}

// A solve starts from the cantus typed so far: a note a deletion left, an older counterpoint and
// its being shown all go, and the piece takes the cantus's length and the key of its first note.
TEST(StartSolve, KeepsOnlyTheTypedCantus) {
    Piece c;
    const int pitches[] = {62, 65, 64, 62, 60};
    for (int p = 1; p <= 5; ++p) PutWholeNote(c, kCantusVoice, p, pitches[p - 1]);
    PutWholeNote(c, kCounterpointVoice, 2, 69);
    // The cursor stands on the next note to type, so only positions 1 to 4 count as typed,
    // although the fifth note is still stored.
    c.playHead = 5;  // the fifth note deleted
    c.lengthOfPiece = 2;
    c.counterpointShown = true;
    // Copied before StartSolve, which cuts the cantus in the piece itself.
    const VoiceNotes cantus(c.Cantus().begin(), c.Cantus().begin() + 4);
    StartSolve(c);
    EXPECT_EQ(c.Cantus(), cantus);
    EXPECT_TRUE(c.Counterpoint().empty());
    EXPECT_FALSE(c.counterpointShown);
    EXPECT_EQ(c.playHead, 5);
    EXPECT_EQ(c.lengthOfPiece, 4);
    // The first note is 62, and 62 modulo 12 is 2.
    EXPECT_EQ(c.keyNumber, 2);

    VoiceNotes line{WholeNote(1, 69, {'A', 0})};
    EXPECT_FALSE(TakeSolvedLine(c, line, false, false)) << "a part of a line, partial results off";
    EXPECT_EQ(c.Counterpoint(), line) << "stays in the piece, unshown";
    EXPECT_TRUE(TakeSolvedLine(c, line, false, true));
}

TEST(KeyModeDisplayName, NamesEveryModeAndNothingElse) {
    EXPECT_EQ(KeyModeDisplayName(kMajor), "Major");
    EXPECT_EQ(KeyModeDisplayName(kMinor), "Minor");
    EXPECT_EQ(KeyModeDisplayName(kModal), "Modal");
    EXPECT_EQ(KeyModeDisplayName(kPenta), "Penta");
    EXPECT_EQ(KeyModeDisplayName(kDorian), "Dorian");
    EXPECT_EQ(KeyModeDisplayName(kIonian), "Ionian");
    EXPECT_EQ(KeyModeDisplayName(10), "");
    EXPECT_EQ(KeyModeDisplayName(-1), "");
}

}  // namespace
}  // namespace discant
