/*
 * Pins down the byte layout of saved pieces, which images the reader accepts, and the contents of
 * the built-in cantus tables. A grid of note records, indexed by position and then by voice, is
 * encoded into a fixed-size image, and decoding yields either a piece or a refusal whose wording
 * is compared. Several tests start from the same four-bar grid and change one thing before the
 * round trip, so that change explains the result. Impossible grids still encode here, because the
 * judging happens on decoding. The last test loads each table into a piece and reads it back as a
 * grid.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/piece_edit.h"
#include "model/record_grid.h"
#include "model/spelling.h"
#include "storage/composition_file.h"
#include "storage/record_image.h"
#include "storage/samples.h"

namespace discant {
namespace {

TEST(RecordImage, LaysOutEveryFieldLittleEndianAtItsOffset) {
    NoteRecord r;
    r.name = 'B';
    // Two different nonzero bytes, so a swapped byte order would show: 0x0153 must come out as
    // 0x53, 0x01.
    r.pitch = 0x0153;
    r.filled = 1;
    r.ledgerLines = -2;
    r.ledgerShift = 1;
    r.reserved1 = 0x11;
    r.voice = 1;
    r.accidental = 2;
    r.reserved2 = 0x22;
    r.reserved3 = 0x33;
    r.reserved4 = 0x4455;
    r.octave = 7;
    r.trailer = {0xEE, 0xFF};
    std::array<std::uint8_t, kRecordImageSize> image{};
    WriteRecordImage(r, image);
    // Twenty-four bytes: the name is followed by three zero bytes, so the pitch starts at offset
    // 4. The ledger lines at offset 8 are signed, and -2 is stored as FE FF. Moving any field
    // breaks files already saved in this layout.
    const std::array<std::uint8_t, kRecordImageSize> expected = {
        'B', 0, 0, 0, 0x53, 0x01, 1,    0,    0xFE, 0xFF, 1,    0x11,
        1,   0, 2, 0, 0x22, 0x33, 0x55, 0x44, 7,    0,    0xEE, 0xFF};
    EXPECT_EQ(image, expected);

    NoteRecord back = ReadRecordImage(image);
    EXPECT_EQ(back.name, SPACE_CHR) << "the reader rebuilds names itself";
    // The name is put back by hand so that the comparison covers the remaining fields, the
    // reserved ones and the trailer included.
    back.name = 'B';
    EXPECT_EQ(back, r);
}

// Four bars of cantus and soprano at positions 1 to 4. Position 0 stays empty, because the decoder
// refuses a note there.
Grid SolvedGrid() {
    Grid grid{};
    const int cantus[] = {50, 53, 52, 50}, soprano[] = {57, 57, 55, 62};
    for (int p = 1; p <= 4; ++p) {
        SpellRecord(grid[p][kCantus], cantus[p - 1]);
        SpellRecord(grid[p][kSoprano], soprano[p - 1]);
        // A soprano record has to carry voice 1; left at 0 it would be refused on decoding.
        grid[p][kSoprano].voice = kSoprano;
    }
    return grid;
}

TEST(CompositionFile, RoundTripsTheCountAndTheNotesByteForByte) {
    // The count is one more than the number of notes: 5 means positions 1 to 4 are filled and the
    // next entry goes to position 5.
    const CompositionFileImage image = EncodeCompositionFile(5, SolvedGrid());
    // Two bytes of count, then 16 positions of two 24-byte records: 2 + 16 * 48 = 770.
    EXPECT_EQ(image.size(), 770u);
    EXPECT_EQ(image[0], 5);
    EXPECT_EQ(image[1], 0);
    EXPECT_EQ(image[2 + 48 * 1 + 4], 50) << "record (1, cantus) starts at 2 + 48";

    const auto decoded = DecodeCompositionFile(image);
    // The result holds a piece or a refusal; get_if gives null for a refusal, so the assertion
    // below stops the test before the pointer is used.
    const auto* piece = std::get_if<Piece>(&decoded);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->playHead, 5);
    EXPECT_EQ(piece->lengthOfPiece, 4);
    EXPECT_TRUE(piece->counterpointShown);
    EXPECT_EQ(EncodeCompositionFile(*piece), image);
}

// Only the notes of the piece are read: a record a deletion left beyond the count, and bytes in
// fields that carry no music, stay behind, so that a note nobody saw never comes back.
TEST(CompositionFile, ReadsNothingBeyondTheCountOrTheMusic) {
    // Positions 6, 7 and 9 lie past count 5, while the odd bytes at positions 2 and 3 lie inside
    // it, so both ways of leaving data behind are tried at once.
    Grid grid = SolvedGrid();
    SpellRecord(grid[7][kCantus], 66);
    grid[9][kSoprano] = grid[2][kSoprano];
    grid[3][kCantus].trailer = {9, 8};
    grid[2][kSoprano].reserved4 = 3;
    grid[6][kCantus].pitch = 200;  // past the count, never read
    const auto decoded = DecodeCompositionFile(EncodeCompositionFile(5, grid));
    const auto* piece = std::get_if<Piece>(&decoded);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Cantus().size(), 4u);
    EXPECT_EQ(piece->Counterpoint().size(), 4u);
    // Encoding the decoded piece again must give the image of the untouched grid, which shows that
    // neither the stray notes nor the odd bytes travelled through the piece.
    EXPECT_EQ(EncodeCompositionFile(*piece), EncodeCompositionFile(5, SolvedGrid()));
}

TEST(CompositionFile, KeepsTheLetterOfATypedFlat) {
    Grid grid{};
    // Pitch 46 can be B flat or A sharp; only the stored sign tells which, so it has to survive
    // decoding.
    grid[1][kCantus] = {.name = 'B', .pitch = 46, .filled = 1, .accidental = kFlat, .octave = 5};
    const auto decoded = DecodeCompositionFile(EncodeCompositionFile(2, grid));
    EXPECT_EQ(std::get<Piece>(decoded).Cantus()[0].spelling, (Spelling{'B', -1}));
}

TEST(CompositionFile, RefusesWhatTheProgramNeverWrites) {
    const CompositionFileImage good = EncodeCompositionFile(5, SolvedGrid());
    // Gives the refusal's reason, or "accepted", so that both outcomes can be compared as text.
    auto refusal = [](std::span<const std::uint8_t> bytes) {
        const auto decoded = DecodeCompositionFile(bytes);
        const auto* refused = std::get_if<FileRefusal>(&decoded);
        return refused ? refused->reason : std::string("accepted");
    };
    EXPECT_EQ(refusal({}), "0 bytes, not 770");
    // One byte short is already refused, whereas a longer input passes further down: 770 is the
    // least size, not the only one.
    EXPECT_EQ(refusal(std::span(good).first(769)), "769 bytes, not 770");
    // 0 and 17 stand just outside the range. -1 is stored as FF FF and must be reported as -1, so
    // the count is read as a signed 16-bit number; 20617 is 0x5089 and needs both bytes.
    for (int count : {0, 17, -1, 20617}) {
        CompositionFileImage bad = good;
        bad[0] = static_cast<std::uint8_t>(count & 0xff);
        bad[1] = static_cast<std::uint8_t>((count >> 8) & 0xff);
        EXPECT_EQ(refusal(bad), "count " + std::to_string(count) + ", not 1 to 16");
    }
    CompositionFileImage badPitch = good;
    // Skips the count, three positions and the cantus record, then goes to the pitch's low byte: 2
    // + 144 + 24 + 4 = 174.
    badPitch[2 + 48 * 3 + 24 + 4] = 200;  // soprano of position 3
    EXPECT_EQ(refusal(badPitch), "position 3: pitch 200 is off the staves");
    // With the high byte set too, the pitch is FFC8, or -56 as a signed number, so the lower bound
    // is tried as well.
    badPitch[2 + 48 * 3 + 24 + 5] = 0xFF;
    EXPECT_NE(refusal(badPitch), "accepted");
    Grid emptyOddly = SolvedGrid();
    emptyOddly[9][kCantus].ledgerLines = 99;  // an empty record is never drawn
    emptyOddly[9][kCantus].octave = 3;
    EXPECT_EQ(refusal(EncodeCompositionFile(5, emptyOddly)), "accepted");

    // What no window can make: notes off the staves, before the first bar, a soprano over no
    // cantus, a hole in the cantus.
    struct Case {
        const char* what;
        std::function<void(Grid&)> change;
        const char* reason;
    };
    // The last row clears the soprano along with the cantus, so the gap itself must be refused
    // even with no note above it. The row before keeps its soprano and gets the same wording.
    const Case impossible[] = {
        {"a pitch the staves do not reach", [](Grid& g) { SpellRecord(g[2][kCantus], 20); },
         "position 2: pitch 20 is off the staves"},
        {"a note at position 0", [](Grid& g) { SpellRecord(g[0][kCantus], 50); },
         "a note stands before the first bar"},
        {"a soprano over no cantus", [](Grid& g) { g[3][kCantus] = NoteRecord{}; },
         "position 3: the cantus has no note"},
        {"a hole in the cantus", [](Grid& g) { g[2][kCantus] = g[2][kSoprano] = NoteRecord{}; },
         "position 2: the cantus has no note"},
    };
    for (const Case& row : impossible) {
        // Each row changes a fresh grid, so no fault carries over into the next.
        Grid grid = SolvedGrid();
        row.change(grid);
        EXPECT_EQ(refusal(EncodeCompositionFile(5, grid)), row.reason) << row.what;
    }

    std::vector<std::uint8_t> longer(good.begin(), good.end());
    longer.resize(900, 0xAB);
    EXPECT_EQ(refusal(longer), "accepted") << "nothing past byte 770 is read";
    // Count 1 means no notes, so an empty grid is a valid empty piece. Count 16 asks for positions
    // 1 to 15, and the first one missing is reported.
    EXPECT_EQ(refusal(EncodeCompositionFile(1, Grid{})), "accepted");
    EXPECT_EQ(refusal(EncodeCompositionFile(16, Grid{})), "position 1: the cantus has no note");
}

// A note as the entry field makes it: the typed letter and sign, at the letter's octave.
NoteRecord Typed(int pitch, std::int16_t accidental, std::int16_t voice = kCantus) {
    NoteRecord r;
    SpellRecord(r, pitch);
    r.accidental = accidental;
    // The octave depends on the sign as well as the pitch, because the sign decides the letter:
    // pitch 47 with a flat is written as C, not B. SpellRecord's own sign and octave are therefore
    // overwritten after it runs.
    r.octave = DrawnOctave(pitch, accidental);
    r.voice = voice;
    return r;
}

// Every note must be spelled as the program spells it: otherwise it is drawn as another note
// (a flat on C draws C flat for middle C), far off the staff (thousands of ledger lines stall
// the score), or lost from its row (a soprano of voice 0 gets no interval labels).
TEST(CompositionFile, RefusesNotesSpelledOtherwiseThanTheProgramWrites) {
    struct Case {
        const char* what;
        std::function<void(Grid&)> change;
        const char* reason;  // empty: accepted
    };
    // A sign fits when taking it away lands on a white key. A flat on 52 is F flat, since 53 is F,
    // but a flat on 53 would need a letter at 54, a black key; likewise a sharp on 52 would need
    // one at 51. Octave and ledger lines must then match the pitch exactly.
    const Case cases[] = {
        {"octave far off", [](Grid& g) { g[2][kCantus].octave = 32767; },
         "position 2: octave 32767 for pitch 53"},
        {"octave one off", [](Grid& g) { g[2][kCantus].octave += 1; },
         "position 2: octave 6 for pitch 53"},
        {"a flat on F", [](Grid& g) { g[2][kCantus].accidental = kFlat; },
         "position 2: a flat on pitch 53"},
        {"a sharp on E", [](Grid& g) { g[3][kCantus].accidental = kSharp; },
         "position 3: a sharp on pitch 52"},
        {"sign 7", [](Grid& g) { g[3][kCantus].accidental = 7; }, "position 3: sign 7 on pitch 52"},
        {"no sign on a black key", [](Grid& g) { g[1][kCantus] = Typed(54, kNoAccidental); },
         "position 1: no sign on pitch 54"},
        {"a soprano of voice 0", [](Grid& g) { g[1][kSoprano].voice = kCantus; },
         "position 1: voice 0 in the soprano row"},
        {"a cantus of voice 1", [](Grid& g) { g[4][kCantus].voice = kSoprano; },
         "position 4: voice 1 in the cantus row"},
        {"ledger lines far off", [](Grid& g) { g[2][kCantus].ledgerLines = -32768; },
         "position 2: -32768 ledger lines for pitch 53"},
        {"ledger lines of another pitch", [](Grid& g) { g[2][kCantus].ledgerLines = -3; },
         "position 2: -3 ledger lines for pitch 53"},
        {"ledger shift", [](Grid& g) { g[2][kCantus].ledgerShift = 1; },
         "position 2: ledger shift 1 for pitch 53"},
        {"a record left past the count",
         [](Grid& g) {
             g[4][kCantus] = Typed(66, kFlat);
             // The flat itself fits, as 67 is G, so the octave alone causes the refusal. Position
             // 4 is the last one read under count 5.
             g[4][kCantus].octave = 0;
         },
         "position 4: octave 0 for pitch 66"},
        // What typing and editing write.
        {"typed A flat", [](Grid& g) { g[1][kCantus] = Typed(44, kFlat); }, ""},
        {"typed C flat", [](Grid& g) { g[1][kCantus] = Typed(47, kFlat); }, ""},
        {"typed F flat", [](Grid& g) { g[1][kCantus] = Typed(52, kFlat); }, ""},
        {"typed B sharp", [](Grid& g) { g[1][kCantus] = Typed(48, kSharp); }, ""},
        {"typed E sharp an octave up", [](Grid& g) { g[1][kCantus] = Typed(65, kSharp); }, ""},
        {"typed G sharp", [](Grid& g) { g[1][kCantus] = Typed(56, kSharp); }, ""},
        {"a soprano spelled", [](Grid& g) { g[1][kSoprano] = Typed(61, kSharp, kSoprano); }, ""},
        {"the name byte", [](Grid& g) { g[1][kCantus].name = 'Z'; }, ""},
    };
    for (const Case& row : cases) {
        Grid grid = SolvedGrid();
        row.change(grid);
        const auto decoded = DecodeCompositionFile(EncodeCompositionFile(5, grid));
        const auto* refused = std::get_if<FileRefusal>(&decoded);
        EXPECT_EQ(refused ? refused->reason : "", row.reason) << row.what;
    }
    // A typed sharp on a white key keeps its letter, as a typed flat does.
    Grid sharp = SolvedGrid();
    // Without the sign pitch 48 would come back as C; with it the letter is the B at 47, raised by
    // one.
    sharp[1][kCantus] = Typed(48, kSharp);
    const auto decoded = DecodeCompositionFile(EncodeCompositionFile(5, sharp));
    EXPECT_EQ(std::get<Piece>(decoded).Cantus()[0].spelling, (Spelling{'B', 1}));
}

// A file's piece: the notes of positions 1 to count - 1 (a soprano may miss some), the entry
// point at the count and the soprano on the score; the key and the mode are not in the file.
TEST(DecodeCompositionFile, GivesThePieceOfTheCount) {
    Grid grid = SolvedGrid();
    // A gap in the soprano is allowed, unlike one in the cantus.
    grid[3][kSoprano] = NoteRecord{};
    const auto decoded = DecodeCompositionFile(EncodeCompositionFile(5, grid));
    const Piece& piece = std::get<Piece>(decoded);
    EXPECT_EQ(piece.lengthOfPiece, 4);
    EXPECT_EQ(piece.playHead, 5);
    EXPECT_TRUE(piece.counterpointShown);
    EXPECT_EQ(piece.Cantus().size(), 4u);
    EXPECT_EQ(piece.Counterpoint().size(), 3u);
    // The gap stays where it was: the soprano note of bar 4 does not move down into bar 3.
    EXPECT_EQ(NoteAtBar(piece.Counterpoint(), 3), nullptr);
    EXPECT_EQ(piece.keyNumber, 0);
    EXPECT_EQ(piece.mode, Piece{}.mode);
}

struct SampleRow {
    const char* command;
    std::vector<int> pitches;
    const char* letters;
};

TEST(SampleLibrary, HoldsTheSixteenTablesAsFilledCantusRecords) {
    const SampleRow rows[] = {
        {"Aeo1", {57, 69, 67, 64, 65, 64, 62, 60, 59, 57}, "AAGEFEDCBA"},
        {"Aeo2", {57, 60, 59, 60, 62, 64, 60, 59, 57}, "ACBCDECBA"},
        {"Aeo3", {57, 64, 62, 65, 64, 60, 62, 60, 59, 57}, "AEDFECDCBA"},
        {"Dor1", {62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 62}, "DFEDGFAGFED"},
        {"Dor2", {62, 62, 64, 62, 62, 60, 65, 67, 64, 67, 65, 64, 64, 62}, "DDEDDCFGEGFEED"},
        {"Dor3", {50, 52, 50, 57, 55, 53, 52, 50}, "DEDAGFED"},
        {"Ion1", {60, 64, 65, 67, 64, 69, 67, 64, 65, 64, 62, 60}, "CEFGEAGEFEDC"},
        {"Ion2", {60, 62, 65, 64, 65, 67, 69, 67, 64, 62, 60}, "CDFEFGAGEDC"},
        {"Ion3", {48, 43, 45, 47, 48, 50, 52, 50, 48}, "CGABCDEDC"},
        {"Ion4", {60, 65, 64, 69, 67, 62, 65, 64, 62, 60}, "CFEAGDFEDC"},
        {"Lyd1", {65, 67, 69, 65, 62, 64, 65, 72, 69, 65, 67, 65}, "FGAFDEFCAFGF"},
        {"Mix1", {55, 62, 60, 57, 59, 60, 59, 57, 55}, "GDCABCBAG"},
        {"Mix2", {55, 60, 59, 55, 60, 64, 62, 67, 64, 60, 62, 59, 57, 55}, "GCBGCEDGECDBAG"},
        {"Mix3", {55, 60, 59, 57, 55, 60, 62, 64, 62, 59, 57, 55}, "GCBAGCDEDBAG"},
        {"Phy1", {64, 60, 62, 60, 57, 69, 67, 64, 65, 64}, "ECDCAAGEFE"},
        {"Phy2", {64, 62, 67, 65, 60, 62, 64, 57, 64}, "EDGFCDEAE"},
    };
    // Together with the sixteen rows above, this makes a table added to the library fail here
    // until it gets its own row.
    ASSERT_EQ(SampleLibrary().size(), 16u);
    for (const SampleRow& row : rows) {
        const SampleCantus* sample = FindSample(row.command);
        ASSERT_NE(sample, nullptr) << row.command;
        const int n = static_cast<int>(row.pitches.size());
        ASSERT_EQ(sample->Length(), n) << row.command;
        // Record 0 is no note: its pitch field holds the number of notes, 10 for Aeo1, and its
        // other fields keep their defaults.
        EXPECT_EQ(sample->records[0], (NoteRecord{.pitch = static_cast<std::int16_t>(n)}));

        Piece c;
        // Bar 15 lies beyond the longest table, which has 14 notes, so this soprano note can never
        // share a bar with the loaded cantus.
        PutWholeNote(c, kCounterpointVoice, 15, 70);
        SetSampleCantus(c, sample->records);
        EXPECT_EQ(c.lengthOfPiece, n);
        EXPECT_EQ(c.playHead, n + 1);
        const Grid note = GridOf(c);
        for (int p = 1; p <= n; ++p) {
            const int pitch = row.pitches[p - 1];
            NoteRecord filled;
            SpellRecord(filled, pitch);
            EXPECT_EQ(note[p][kCantus], filled) << row.command << " note " << p;
            EXPECT_EQ(sample->records[static_cast<std::size_t>(p)], filled);
            // The expected record comes from SpellRecord too, so the letters written out in the
            // row are the independent check on its spelling.
            EXPECT_EQ(note[p][kCantus].name, row.letters[p - 1]);
            // Middle C, pitch 60, sits between the two staves and takes one ledger line; the other
            // pitches in these tables take none.
            EXPECT_EQ(note[p][kCantus].ledgerLines, pitch == 60 ? 1 : 0);
        }
        EXPECT_EQ(note[15][kSoprano].pitch, 70) << "loading touches the cantus only";
    }
    EXPECT_EQ(FindSample("Xyz1"), nullptr);
}

}  // namespace
}  // namespace discant
