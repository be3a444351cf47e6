// Any byte string given to the composition file reader is either refused, and the composition
// stays as it was, or loaded into a composition that draws only notes of the piece, each note
// drawn as the pitch it sounds and in its own voice's row, and that writes back to the bytes it
// came from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "model/spelling.h"
#include "storage/composition_file.h"

namespace {

using namespace discant;

// What the reader asks to draw: only notes of positions 1 to 15, each with a letter to draw by.
class CheckingView final : public CompositionView {
  public:
    void PlotNote(std::int16_t position, const NoteRecord& note, bool draw) override {
        if (position < 1 || position >= kPositions || !draw || note.pitch == 0 ||
            NameOf(note).empty()) {
            std::abort();
        }
    }
};

// Work the user would lose if a refused file touched it.
Composition Earlier() {
    Composition c;
    FillNote(c, 62, 1, kCantus);
    FillNote(c, 65, 2, kCantus);
    FillNote(c, 69, 1, kSoprano);
    c.playHead = 3;
    c.lengthOfPiece = 1;
    c.keyNumber = 2;
    return c;
}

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

bool Same(const Composition& a, const Composition& b) {
    return a.note == b.note && a.playHead == b.playHead && a.lengthOfPiece == b.lengthOfPiece &&
           a.savedNote == b.savedNote && a.keyNumber == b.keyNumber &&
           a.keyModeNumber == b.keyModeNumber && a.solutionFound == b.solutionFound &&
           a.memorySave == b.memorySave;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const Composition before = Earlier();
    Composition c = before;
    CheckingView view;
    if (ReadCompositionFile(c, bytes, view)) {
        if (!Same(c, before)) std::abort();
        return 0;
    }
    if (c.playHead < 1 || c.playHead > kPositions || c.lengthOfPiece != c.playHead - 1 ||
        c.solutionFound != 1 || !DrawnAsItSounds(c.note)) {
        std::abort();
    }
    // Bytes 0-3 of a record carry no information; every other byte comes back as it was read.
    const CompositionFileImage again = EncodeCompositionFile(c.playHead, c.note);
    for (std::size_t i = 0; i < again.size(); ++i) {
        const bool nameByte = i >= 2 && (i - 2) % 24 < 4;
        if (!nameByte && again[i] != data[i]) std::abort();
    }
    return 0;
}
