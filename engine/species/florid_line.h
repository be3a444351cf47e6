#pragma once

// A fifth-species counterpoint between the piece model's notes and the search's quarter cells
// (fifth_species_rules.h): read from notes of any length, ties and eighth pairs, and written
// back as notes.

#include <string>
#include <variant>

#include "engine/species/species_problem.h"
#include "model/piece.h"

namespace discant {

// The cells of a florid line over `bars` bars, or why its notes cannot be read so ("bar 3, beat
// 2 holds an eighth note without its pair"). With `partial`, the cells after the last note are
// left out, as a hint takes a line being written.
std::variant<SpeciesLine, std::string> FloridLineOfNotes(const VoiceNotes& notes, int bars,
                                                         bool partial);

// The notes of a florid line's cells (or of its first cells), spelled in the mode.
VoiceNotes FloridLineNotes(const SpeciesProblem& problem, const SpeciesLine& line);

}  // namespace discant
