/*
 * Converts between a piece's notes and the fixed grid of records, one record per bar and voice.
 * RecordsCannotHold is the gate: GridOf itself checks nothing but the bar index, so a piece must
 * pass the gate first. On the way back the notes are rebuilt from pitch and accidental alone, and
 * the piece's other fields are untouched.
 */
#include "model/record_grid.h"

#include "model/spelling.h"

namespace discant {

NoteRecord RecordOfNote(const Note& note, int voice) {
    NoteRecord record;
    const std::int16_t sign = note.spelling.alter > 0   ? kSharp
                              : note.spelling.alter < 0 ? kFlat
                                                        : kNoAccidental;
    record.name = note.spelling.letter;
    record.pitch = note.pitch;
    record.filled = 1;
    // The call also sets record.ledgerShift, through its reference parameter.
    record.ledgerLines = GetLegerLines(note.pitch, record.ledgerShift);
    record.voice = static_cast<std::int16_t>(voice);
    record.accidental = sign;
    record.octave = DrawnOctave(note.pitch, sign);
    return record;
}

Note NoteOfRecord(const NoteRecord& record, int bar) {
    // The stored letter is not read: pitch 70 marked kFlat gives alter -1 and, from pitch 71, the
    // letter B.
    const std::int8_t alter = record.accidental == kSharp ? 1 : record.accidental == kFlat ? -1 : 0;
    return WholeNote(bar, record.pitch, {DrawnNoteName(record.pitch, record.accidental), alter});
}

std::optional<std::string> RecordsCannotHold(const Piece& piece) {
    if (piece.species != 1) return "a piece of species " + std::to_string(piece.species);
    if (piece.CounterpointBelow()) return "a counterpoint below the cantus";
    if (IsChurchMode(piece.mode)) return "a piece in a named mode";
    for (const VoiceNotes& voice : piece.voices) {
        for (const Note& note : voice) {
            if (note.onset % kTicksPerBar != 0 || note.length != kTicksPerBar || note.tie)
                return "notes other than whole notes";
            if (note.spelling.alter < -1 || note.spelling.alter > 1)
                return "a double sharp or double flat";
        }
    }
    return std::nullopt;
}

Grid GridOf(const Piece& piece) {
    Grid grid{};
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        for (const Note& note : piece.voices[static_cast<std::size_t>(voice)]) {
            // Bars count from 1, so a note at onset 0 lands in grid[1]; one past the last position
            // is dropped.
            const auto bar = static_cast<std::size_t>(note.onset / kTicksPerBar + 1);
            if (bar < kPositions)
                grid[bar][static_cast<std::size_t>(voice)] = RecordOfNote(note, voice);
        }
    }
    return grid;
}

void TakeNotesFromGrid(Piece& piece, const Grid& grid) {
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        VoiceNotes& notes = piece.voices[static_cast<std::size_t>(voice)];
        notes.clear();
        for (int bar = 1; bar < kPositions; ++bar) {
            const NoteRecord& record =
                grid[static_cast<std::size_t>(bar)][static_cast<std::size_t>(voice)];
            // Pitch 0 marks an empty record; skipping it leaves a gap, as later notes still get
            // their own bar.
            if (record.pitch != 0) notes.push_back(NoteOfRecord(record, bar));
        }
    }
}

}  // namespace discant
