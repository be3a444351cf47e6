/*
 * Checks the rules a piece of notes must keep, how letters spell pitches, and the conversion
 * between notes and the older record grid. Most pieces come from one builder of whole notes, and
 * the tests alter copies of them, so each check starts from a piece known to be accepted. The
 * conversions are tested in both directions, note by note and then for a whole piece with gaps.
 */
#include <gtest/gtest.h>

#include "model/piece.h"
#include "model/record_grid.h"
#include "model/spelling.h"

namespace discant {
namespace {

// Puts one whole note in each bar, counting from bar 1 again for the second voice, and spells
// black keys as sharps. The cantus alone sets the length: four notes give a length of 4 and an
// entry point of 5, one past the end.
Piece FirstSpecies(std::initializer_list<int> cantus, std::initializer_list<int> counterpoint) {
    Piece piece;
    int bar = 1;
    for (int pitch : cantus)
        piece.voices[kCantusVoice].push_back(WholeNote(bar++, pitch, SharpSpelling(pitch)));
    bar = 1;
    for (int pitch : counterpoint)
        piece.voices[kCounterpointVoice].push_back(WholeNote(bar++, pitch, SharpSpelling(pitch)));
    piece.playHead = piece.lengthOfPiece = static_cast<std::int16_t>(cantus.size());
    ++piece.playHead;
    return piece;
}

TEST(PieceFault, NamesWhatNoPieceMayHold) {
    const Piece good = FirstSpecies({62, 65, 64, 62}, {69, 69, 67, 74});
    EXPECT_EQ(PieceFault(good), std::nullopt);

    struct Case {
        const char* what;
        void (*spoil)(Piece&);
    };
    // Time runs in eighths from 0, so a whole note lasts 8 and bar 2 starts at 8. Moving the
    // second note to 4 therefore puts it inside the first.
    const Case cases[] = {
        {"overlap", [](Piece& p) { p.voices[1][1].onset = 4; }},
        {"a length no note has", [](Piece& p) { p.voices[1][0].length = 5; }},
        {"across a barline",
         [](Piece& p) {
             // Lasts from 12 to 20 and so crosses the barline at 16.
             p.voices[1][1] = Note{12, 8, 69, {'A', 0}, false};
         }},
        {"spelled as another pitch",
         [](Piece& p) {
             // B flat is 70, but the note sounds 69.
             p.voices[1][0].spelling = {'B', -1};
         }},
        {"tied to another pitch", [](Piece& p) { p.voices[1][2].tie = true; }},
        {"a half note in the cantus", [](Piece& p) { p.voices[0][0].length = 4; }},
        {"entry point 17", [](Piece& p) { p.playHead = 17; }},
        {"species 6", [](Piece& p) { p.species = 6; }},
        {"mode 10", [](Piece& p) { p.mode = 10; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that no fault carries over into the next.
        Piece spoilt = good;
        c.spoil(spoilt);
        EXPECT_NE(PieceFault(spoilt), std::nullopt) << c.what;
    }
    Piece tied = good;
    tied.species = 4;
    // The first half note fills 4 to 8 and the second starts at 8 on the same pitch, as a tie
    // requires. The silence before it and the bars without counterpoint after it are no fault.
    tied.voices[1] = {Note{4, 4, 69, {'A', 0}, true}, Note{8, 4, 69, {'A', 0}, false}};
    EXPECT_EQ(PieceFault(tied), std::nullopt) << "a half note tied over the barline";
}

TEST(Spelling, WritesPitchesAndOctavesByTheLetter) {
    EXPECT_TRUE(SpellsPitch({'B', -1}, 70));
    EXPECT_TRUE(SpellsPitch({'A', 1}, 70));
    EXPECT_TRUE(SpellsPitch({'B', 1}, 60));
    EXPECT_FALSE(SpellsPitch({'B', 0}, 70));
    // The octave belongs to the letter before it is altered: 60 less the sharp is 59, the B of
    // octave 3. Likewise 59 with its flat taken back is 60, the C of octave 4.
    EXPECT_EQ(WrittenOctave(60, {'B', 1}), 3) << "B#3 sounds as middle C";
    EXPECT_EQ(WrittenOctave(59, {'C', -1}), 4) << "Cb4 sounds as B3";
    EXPECT_EQ(WrittenOctave(61, {'D', -1}), 4);
}

// The records the spelling routines have always filled are the records of the notes.
TEST(RecordGrid, RecordsOfNotesAreTheRecordsTheProgramFills) {
    for (int pitch = MIN_PITCH; pitch <= 92; ++pitch) {
        for (int voice : {kCantus, kSoprano}) {
            NoteRecord filled;
            SpellRecord(filled, pitch);
            filled.voice = static_cast<std::int16_t>(voice);
            const Note note = NoteOfRecord(filled, 3);
            EXPECT_EQ(note, WholeNote(3, pitch, SharpSpelling(pitch)));
            EXPECT_EQ(RecordOfNote(note, voice), filled) << pitch;
        }
        // A flat typed with its letter, as the entry field writes it.
        if (GetAccidental(pitch + 1) != kNoAccidental) continue;
        // Only pitches a semitone below a natural get here, and they borrow that natural's letter:
        // 58 becomes B flat, and 59 becomes C flat.
        NoteRecord typedFlat{};
        typedFlat.name = GetNoteName(pitch + 1);
        typedFlat.pitch = static_cast<std::int16_t>(pitch);
        typedFlat.filled = 1;
        typedFlat.accidental = kFlat;
        typedFlat.octave = DrawnOctave(pitch, kFlat);
        typedFlat.ledgerLines = GetLegerLines(pitch, typedFlat.ledgerShift);
        const Note flat = NoteOfRecord(typedFlat, 2);
        EXPECT_EQ(flat.spelling.alter, -1);
        EXPECT_EQ(RecordOfNote(flat, kCantus), typedFlat) << "a flat keeps its letter and octave";
    }
}

TEST(RecordGrid, APieceGoesIntoTheGridAndComesBack) {
    Piece piece = FirstSpecies({62, 65, 64, 62}, {69, 69, 67, 74});
    // Leaves bar 3 of the counterpoint empty, while the added cantus note skips bars 5 and 6 and
    // is spelled with a flat. The way back must keep both the gaps and the spelling.
    piece.voices[kCounterpointVoice].erase(piece.voices[kCounterpointVoice].begin() + 2);
    piece.voices[kCantusVoice].push_back(WholeNote(7, 70, {'B', -1}));
    ASSERT_EQ(RecordsCannotHold(piece), std::nullopt);
    Piece back = piece;
    // Emptied so that the notes compared below can only come from the grid; the other fields are
    // simply copied.
    back.voices = {};
    TakeNotesFromGrid(back, GridOf(piece));
    EXPECT_EQ(back, piece);

    // The notes stay as they were, so the refusal comes from the cantus place alone, and in the
    // next case from the species alone.
    Piece below = piece;
    below.cantusPlace = CantusPlace::Upper;
    EXPECT_NE(RecordsCannotHold(below), std::nullopt);
    Piece second = piece;
    second.species = 2;
    EXPECT_NE(RecordsCannotHold(second), std::nullopt);
}

}  // namespace
}  // namespace discant
