#pragma once

// Between the piece model and the species search: the exercise a piece sets, the counterpoint a
// piece holds as slots, and a line written back as notes.

#include <string>
#include <variant>

#include "engine/species/species_problem.h"
#include "model/piece.h"

namespace discant {

// The exercise of the piece's cantus (bars 1..lengthOfPiece) in its species, mode and key.
SpeciesProblem SpeciesProblemOf(const Piece& piece, const RuleSwitchSet& rules);

// The piece's counterpoint as slots, or why it cannot be read so ("bar 3 holds a quarter note
// where second species writes half notes").
std::variant<SpeciesLine, std::string> LineOfPiece(const Piece& piece);

// The notes of a line (or of its first slots), spelled in the mode: half or quarter notes, the
// whole note in the last bar, a gap for the opening rest.
VoiceNotes SpeciesLineNotes(const SpeciesProblem& problem, const SpeciesLine& line);

}  // namespace discant
