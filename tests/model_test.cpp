#include <gtest/gtest.h>

#include "model/composition.h"
#include "model/spelling.h"

namespace discant {
namespace {

struct Spelling {
    int pitch;
    char name;
    int accidental;
    int octave;
    int ledgerLines;
    int ledgerShift;
};

// Filling a record spells it: letter, sharp for black keys, A-based octave, ledger lines.
TEST(FillNote, SpellsEveryField) {
    const Spelling cases[] = {
        {61, 'C', 1, 6, 1, 0},  {83, 'B', 0, 8, 1, 1},  {38, 'D', 0, 4, -2, 1},
        {44, 'G', 1, 4, 0, 0},  {45, 'A', 0, 5, 0, 0},  {56, 'G', 1, 5, 0, 0},
        {57, 'A', 0, 6, 0, 0},  {60, 'C', 0, 6, 1, 0},  {68, 'G', 1, 6, 0, 0},
        {69, 'A', 0, 7, 0, 0},  {92, 'G', 1, 8, 4, 0},  {33, 'A', 0, 4, -3, 0},
        {35, 'B', 0, 4, -3, 1}, {40, 'E', 0, 4, -1, 0}, {88, 'E', 0, 8, 3, 0},
        {89, 'F', 0, 8, 3, 1},  {0, 'C', 0, 1, 0, 0},   {8, 'G', 1, 1, 0, 0},
        {9, 'A', 0, 2, 0, 0},
    };
    for (const Spelling& s : cases) {
        Composition c;
        FillNote(c, s.pitch, 3, kSoprano);
        const NoteRecord& r = c.note[3][kSoprano];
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
        int ceiling = static_cast<int>(exact);
        if (static_cast<float>(ceiling) < exact) ++ceiling;
        EXPECT_EQ(OctaveOfPitch(pitch), ceiling) << pitch;
    }
}

TEST(GetLegerLines, FollowsTheLedgerTableAcrossTheWholeRange) {
    struct Row {
        int from, to, lines, shift;
    };
    const Row table[] = {
        {0, 32, 0, 0},   {33, 34, -3, 0}, {35, 35, -3, 1}, {36, 37, -2, 0}, {38, 39, -2, 1},
        {40, 40, -1, 0}, {41, 59, 0, 0},  {60, 61, 1, 0},  {62, 80, 0, 0},  {81, 82, 1, 0},
        {83, 83, 1, 1},  {84, 85, 2, 0},  {86, 87, 2, 1},  {88, 88, 3, 0},  {89, 90, 3, 1},
        {91, 92, 4, 0},  {93, 127, 0, 0},
    };
    for (const Row& row : table) {
        for (int pitch = row.from; pitch <= row.to; ++pitch) {
            std::uint8_t shift = 99;
            EXPECT_EQ(GetLegerLines(pitch, shift), row.lines) << pitch;
            EXPECT_EQ(shift, row.shift) << pitch;
        }
    }
}

TEST(GetNoteName, SpellsBlackKeysAsTheSharpOfTheLetterBelow) {
    const char names[] = "CCDDEFFGGAAB";
    const int sharps[] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    for (int pitch = 0; pitch <= 127; ++pitch) {
        EXPECT_EQ(GetNoteName(pitch), names[pitch % 12]);
        EXPECT_EQ(GetAccidental(pitch), sharps[pitch % 12]);
    }
}

TEST(NoteRecord, ClearingAndFillingLeaveTheTrailingBytesAlone) {
    Composition c;
    c.note[4][kCantus].trailer = {0xAB, 0xCD};
    c.note[4][kCantus].reserved4 = 7;
    FillNote(c, 62, 4, kCantus);
    EXPECT_EQ(c.note[4][kCantus].trailer, (std::array<std::uint8_t, 2>{0xAB, 0xCD}));
    EXPECT_EQ(c.note[4][kCantus].reserved4, 7) << "filling keeps the reserved fields";
    ClearANoteRecord(c, 4, kCantus);
    EXPECT_EQ(c.note[4][kCantus].trailer, (std::array<std::uint8_t, 2>{0xAB, 0xCD}));
    EXPECT_EQ(c.note[4][kCantus].reserved4, 0);
    EXPECT_EQ(c.note[4][kCantus].pitch, 0);
    EXPECT_EQ(NameOf(c.note[4][kCantus]), "");
}

TEST(FindHighLow, CoversSopranoAndCantusOfThePieceOnly) {
    Composition c;
    std::int16_t low = 0;
    EXPECT_EQ(FindHighLow(c, low), 0);
    EXPECT_EQ(low, 80);

    c.lengthOfPiece = 2;
    FillNote(c, 82, 1, kSoprano);
    FillNote(c, 85, 2, kCantus);
    EXPECT_EQ(FindHighLow(c, low), 85);
    EXPECT_EQ(low, 80) << "the lowest stays 80 when every note lies above it";

    FillNote(c, 40, 2, kSoprano);
    FillNote(c, 30, 3, kCantus);  // beyond lengthOfPiece
    EXPECT_EQ(FindHighLow(c, low), 85);
    EXPECT_EQ(low, 40);
}

TEST(ResetAll, EmptiesTheGridAndCursorButKeepsLengthBackupAndSlots) {
    Composition c;
    FillNote(c, 62, 1, kCantus);
    FillNote(c, 66, 0, kSoprano);
    c.playHead = 16;
    c.lengthOfPiece = 9;
    c.solutionFound = 1;
    c.keyNumber = 4;
    c.keyModeNumber = kMinor;
    c.savedNote[2].pitch = 50;
    c.memorySave[3][0][0].pitch = 7;

    struct Recorder : CompositionView {
        std::string calls;
        void EmptyEntryField() override { calls += "field "; }
        void RedrawEmptyScore() override { calls += "score"; }
    } view;
    ResetAll(c, view);

    EXPECT_EQ(view.calls, "field score");
    EXPECT_EQ(c.note, Grid{});
    EXPECT_EQ(c.playHead, 1);
    EXPECT_EQ(c.solutionFound, 0);
    EXPECT_EQ(c.lengthOfPiece, 9);
    EXPECT_EQ(c.keyNumber, 4);
    EXPECT_EQ(c.keyModeNumber, kMinor);
    EXPECT_EQ(c.savedNote[2].pitch, 50);
    EXPECT_EQ(c.memorySave[3][0][0].pitch, 7);
}

TEST(SaveAndRestoreCantus, GiveBackTheCantusRecordsAndDrawThemInOrder) {
    Composition c;
    const int pitches[] = {62, 65, 64, 62};
    for (int p = 1; p <= 4; ++p) FillNote(c, pitches[p - 1], p, kCantus);
    c.note[2][kCantus].trailer = {1, 2};
    FillNote(c, 69, 2, kSoprano);
    c.lengthOfPiece = 4;
    const Grid before = c.note;

    SaveCantus(c);
    ResetAll(c);
    struct Recorder : CompositionView {
        std::vector<int> drawn;
        void PlotNote(std::int16_t position, const NoteRecord& note, bool draw) override {
            EXPECT_TRUE(draw);
            EXPECT_EQ(note.voice, kCantus);
            drawn.push_back(position);
        }
    } view;
    RestoreCantus(c, view);

    EXPECT_EQ(view.drawn, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(c.playHead, 5);
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(c.note[p][kCantus], before[p][kCantus]);
    for (int p = 0; p < kPositions; ++p) EXPECT_EQ(c.note[p][kSoprano], NoteRecord{});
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
