#pragma once

// Sixteen ready-made cantus firmi, one to four for each of six church modes. A sample is an array
// of cantus records whose record 0 holds the number of notes in its pitch.

#include <span>
#include <string_view>

#include "model/note_record.h"
#include "model/piece.h"

namespace discant {

struct SampleCantus {
    std::string_view command;  // the menu command that loads it, "Aeo1" ...
    std::string_view table;    // sampleAeolian1 ...
    std::string_view mode;     // the church mode it is written in
    std::span<const NoteRecord> records;

    int Length() const { return records[0].pitch; }
};

std::span<const SampleCantus> SampleLibrary();
const SampleCantus* FindSample(std::string_view command);

// Writes the sample's notes into the cantus of bars 1..n; leaves lengthOfPiece n and playHead
// n + 1 and touches nothing else.
void SetSampleCantus(Piece& piece, std::span<const NoteRecord> sample);

}  // namespace discant
