#pragma once

// The note records of the composition format: a first-species piece, bar by bar, as the 770-byte
// files, the sample tables and the state dump have always laid it out (model/note_record.h).
// A record holds a note's pitch, its letter and sign, and the octave and ledger lines the staff
// places it by, all of which follow from the note; so a piece that fits the records goes into
// them and comes back unchanged.

#include <optional>
#include <string>

#include "model/note_record.h"
#include "model/piece.h"

namespace discant {

// The record of a note of `voice` (kCantus or kSoprano), spelled as the note is.
NoteRecord RecordOfNote(const Note& note, int voice);
// The whole note in bar `bar` that a record holds (pitch not 0), spelled as the record is.
Note NoteOfRecord(const NoteRecord& record, int bar);

// Why the piece does not fit the records, in words; none when it does: first species with the
// counterpoint above, one of the program's first four modes, whole notes on the barlines and no
// double sharps or flats.
std::optional<std::string> RecordsCannotHold(const Piece& piece);

// The records of bars 1..15 (position 0 stays empty). The piece must fit them.
Grid GridOf(const Piece& piece);
// The notes of the records' bars 1..15 into the piece's voices; the rest of the piece stays.
void TakeNotesFromGrid(Piece& piece, const Grid& grid);

}  // namespace discant
