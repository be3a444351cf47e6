#include "exchange/written_pitch.h"

#include <string_view>

#include "model/spelling.h"

namespace discant {

namespace {

constexpr std::string_view kLetters = "CDEFGAB";
constexpr int kNaturalPitchClass[] = {0, 2, 4, 5, 7, 9, 11};

// -1 for anything but a letter A to G.
int LetterIndex(char step) {
    const std::size_t index = kLetters.find(step);
    return index == std::string_view::npos ? -1 : static_cast<int>(index);
}

}  // namespace

int WrittenPitch::Midi() const {
    return 12 * (octave + 1) + kNaturalPitchClass[LetterIndex(step)] + alter;
}

WrittenPitch WrittenPitchOf(const NoteRecord& record) {
    WrittenPitch written;
    written.step = record.name;
    written.alter = record.accidental == kSharp ? 1 : record.accidental == kFlat ? -1 : 0;
    // The letter's octave follows the natural note: B sharp 60 is B3, C flat 59 is C4.
    const int natural = record.pitch - written.alter;
    written.octave = natural / 12 - 1;
    if (LetterIndex(written.step) < 0 || written.Midi() != record.pitch) {
        // A letter that does not name the pitch (a file can hold one) must not change the note.
        written.step = GetNoteName(record.pitch);
        written.alter = GetAccidental(record.pitch);
        written.octave = record.pitch / 12 - 1;
    }
    return written;
}

WrittenPitch WrittenPitchOf(const Note& note) {
    return {note.spelling.letter, note.spelling.alter, WrittenOctave(note.pitch, note.spelling)};
}

std::string PitchText(const WrittenPitch& written) {
    std::string text(1, written.step);
    for (int i = 0; i < written.alter; ++i) text += '#';
    for (int i = 0; i > written.alter; --i) text += 'b';
    return text + std::to_string(written.octave);
}

std::optional<NoteRecord> RecordOf(const WrittenPitch& written, int voice) {
    const int pitch = written.Midi();
    if (pitch < kLowestHeldPitch || pitch > kHighestHeldPitch) return std::nullopt;
    NoteRecord record;
    SpellRecord(record, pitch);
    record.voice = static_cast<std::int16_t>(voice);
    const bool blackKey = GetAccidental(pitch) == kSharp;
    const bool typedFlat =
        written.alter == -1 && (blackKey || written.step == 'C' || written.step == 'F');
    const bool whiteSharp = written.alter == 1 && (written.step == 'E' || written.step == 'B');
    if (typedFlat || whiteSharp) {
        // As the entry field stores a typed sign: its letter and sign, drawn at its letter.
        record.name = written.step;
        record.accidental = typedFlat ? kFlat : kSharp;
        record.octave = DrawnOctave(pitch, record.accidental);
    }
    return record;
}

}  // namespace discant
