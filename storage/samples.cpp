/*
 * Builds the sample cantus lines at compile time and copies a chosen one into a piece. Plain pitch
 * lists become arrays of spelled records, and a table ties each array to its menu command and
 * mode. A caller looks up the command and hands the entry's records on to be written, the count in
 * record 0 telling the writer where to stop.
 */
#include "storage/samples.h"

#include <algorithm>
#include <array>

#include "model/piece_edit.h"
#include "model/record_grid.h"
#include "model/spelling.h"

namespace discant {

namespace {

// The array is one longer than the list: the eight pitches of sampleDorian3 give nine records,
// with 8 in record 0. An empty list does not compile, since the loop's braces then have no type to
// deduce.
template <typename... Pitches>
constexpr std::array<NoteRecord, sizeof...(Pitches) + 1> Sample(Pitches... pitches) {
    std::array<NoteRecord, sizeof...(Pitches) + 1> records{};
    records[0].pitch = static_cast<std::int16_t>(sizeof...(Pitches));
    std::size_t i = 1;
    for (int pitch : {pitches...}) SpellRecord(records[i++], pitch);
    return records;
}

constexpr auto sampleAeolian1 = Sample(57, 69, 67, 64, 65, 64, 62, 60, 59, 57);
constexpr auto sampleAeolian2 = Sample(57, 60, 59, 60, 62, 64, 60, 59, 57);
constexpr auto sampleAeolian3 = Sample(57, 64, 62, 65, 64, 60, 62, 60, 59, 57);
constexpr auto sampleDorian1 = Sample(62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 62);
constexpr auto sampleDorian2 = Sample(62, 62, 64, 62, 62, 60, 65, 67, 64, 67, 65, 64, 64, 62);
constexpr auto sampleDorian3 = Sample(50, 52, 50, 57, 55, 53, 52, 50);
constexpr auto sampleIonian1 = Sample(60, 64, 65, 67, 64, 69, 67, 64, 65, 64, 62, 60);
constexpr auto sampleIonian2 = Sample(60, 62, 65, 64, 65, 67, 69, 67, 64, 62, 60);
constexpr auto sampleIonian3 = Sample(48, 43, 45, 47, 48, 50, 52, 50, 48);
constexpr auto sampleIonian4 = Sample(60, 65, 64, 69, 67, 62, 65, 64, 62, 60);
constexpr auto sampleLydian1 = Sample(65, 67, 69, 65, 62, 64, 65, 72, 69, 65, 67, 65);
constexpr auto sampleMix1 = Sample(55, 62, 60, 57, 59, 60, 59, 57, 55);
constexpr auto sampleMix2 = Sample(55, 60, 59, 55, 60, 64, 62, 67, 64, 60, 62, 59, 57, 55);
constexpr auto sampleMix3 = Sample(55, 60, 59, 57, 55, 60, 62, 64, 62, 59, 57, 55);
constexpr auto samplePhrygian1 = Sample(64, 60, 62, 60, 57, 69, 67, 64, 65, 64);
constexpr auto samplePhrygian2 = Sample(64, 62, 67, 65, 60, 62, 64, 57, 64);

// The entries hold spans, not copies, so the arrays above must be named constants that last as
// long as the program.
constexpr std::array<SampleCantus, 16> kLibrary = {{
    {"Aeo1", "sampleAeolian1", "Aeolian", sampleAeolian1},
    {"Aeo2", "sampleAeolian2", "Aeolian", sampleAeolian2},
    {"Aeo3", "sampleAeolian3", "Aeolian", sampleAeolian3},
    {"Dor1", "sampleDorian1", "Dorian", sampleDorian1},
    {"Dor2", "sampleDorian2", "Dorian", sampleDorian2},
    {"Dor3", "sampleDorian3", "Dorian", sampleDorian3},
    {"Ion1", "sampleIonian1", "Ionian", sampleIonian1},
    {"Ion2", "sampleIonian2", "Ionian", sampleIonian2},
    {"Ion3", "sampleIonian3", "Ionian", sampleIonian3},
    {"Ion4", "sampleIonian4", "Ionian", sampleIonian4},
    {"Lyd1", "sampleLydian1", "Lydian", sampleLydian1},
    {"Mix1", "sampleMix1", "Mixolydian", sampleMix1},
    {"Mix2", "sampleMix2", "Mixolydian", sampleMix2},
    {"Mix3", "sampleMix3", "Mixolydian", sampleMix3},
    {"Phy1", "samplePhrygian1", "Phrygian", samplePhrygian1},
    {"Phy2", "samplePhrygian2", "Phrygian", samplePhrygian2},
}};

}  // namespace

std::span<const SampleCantus> SampleLibrary() {
    return kLibrary;
}

const SampleCantus* FindSample(std::string_view command) {
    const auto it = std::find_if(kLibrary.begin(), kLibrary.end(),
                                 [command](const SampleCantus& s) { return s.command == command; });
    // Null when no command matches exactly; otherwise a pointer into the constant table, which the
    // caller does not own.
    return it == kLibrary.end() ? nullptr : &*it;
}

void SetSampleCantus(Piece& piece, std::span<const NoteRecord> sample) {
    // The count in record 0 is also the last index read, so the span must reach that far.
    piece.lengthOfPiece = sample[0].pitch;
    for (int bar = 1; bar <= piece.lengthOfPiece; ++bar) {
        const NoteRecord& record = sample[static_cast<std::size_t>(bar)];
        // The spelling goes along with the pitch, so the note is put down with the letter its
        // record was given.
        PutWholeNote(piece, kCantusVoice, bar, record.pitch, NoteOfRecord(record, bar).spelling);
    }
    piece.playHead = static_cast<std::int16_t>(piece.lengthOfPiece + 1);
    AssertPieceOk(piece);
}

}  // namespace discant
