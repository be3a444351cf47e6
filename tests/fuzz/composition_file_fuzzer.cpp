// Any byte string given to the composition file reader is either refused, or read into a piece
// the program can hold, whose every note is drawn as the pitch it sounds and in its own voice's
// row, and that writes back to the count and the notes it came from: every byte of the records
// of positions 1 to count - 1 but those that carry no music.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "model/record_grid.h"
#include "model/spelling.h"
#include "storage/composition_file.h"
#include "storage/record_image.h"

namespace {

using namespace discant;

// The pitch a note is drawn as: its letter in its octave (counted from A, A2 = 45 in octave 5),
// raised by a sharp, lowered by a flat. Reckoned from the drawing's side, not from the writers'.
long DrawnPitch(const NoteRecord& note) {
    constexpr int kAboveA[] = {0, 2, 3, 5, 7, 8, 10};  // A B C D E F G
    if (NameOf(note).empty()) std::abort();
    const long natural = 45 + 12L * (note.octave - 5) + kAboveA[note.name - 'A'];
    switch (note.accidental) {
        case kNoAccidental:
            return natural;
        case kSharp:
            return natural + 1;
        case kFlat:
            return natural - 1;
        default:
            return -1;
    }
}

// Every note, drawn or not yet: what a later edit would draw.
bool DrawnAsItSounds(const Grid& grid) {
    for (const VoicePair& position : grid) {
        for (std::int16_t voice = 0; voice < kVoices; ++voice) {
            const NoteRecord& note = position[static_cast<std::size_t>(voice)];
            if (note.pitch == 0) continue;
            std::uint8_t shift = 0;
            const std::int16_t lines = GetLegerLines(note.pitch, shift);
            if (note.voice != voice || DrawnPitch(note) != note.pitch ||
                note.ledgerLines != lines || note.ledgerShift != shift) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto read = DecodeCompositionFile(bytes);
    if (std::holds_alternative<FileRefusal>(read)) return 0;
    const Piece& c = std::get<Piece>(read);
    if (PieceFault(c) || c.playHead < 1 || c.playHead > kPositions ||
        c.lengthOfPiece != c.playHead - 1 || !c.counterpointShown || !DrawnAsItSounds(GridOf(c))) {
        std::abort();
    }
    // A note's record comes back byte for byte but for its name bytes (0-3), which carry no
    // information, and the bytes no field reads (11, 16-19, 22-23); the filled flag is 1.
    const CompositionFileImage again = EncodeCompositionFile(c);
    if (again[0] != data[0] || again[1] != data[1]) std::abort();
    constexpr std::size_t kMusic[] = {4, 5, 8, 9, 10, 12, 13, 14, 15, 20, 21};
    for (std::size_t record = 2; record < static_cast<std::size_t>(2 * c.playHead); ++record) {
        const std::size_t at = 2 + 24 * record;
        const bool note = data[at + 4] != 0 || data[at + 5] != 0;
        for (std::size_t field : kMusic)
            if (note && again[at + field] != data[at + field]) std::abort();
    }
    const auto back = DecodeCompositionFile(again);
    if (!std::holds_alternative<Piece>(back) || std::get<Piece>(back) != c) std::abort();
    return 0;
}
