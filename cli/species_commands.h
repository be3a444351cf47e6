#pragma once

// solve, check, count, hint, explain and export in second and third species.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/notation.h"
#include "engine/line_draw.h"
#include "engine/species/species_problem.h"

namespace discant::cli {

// The counterpoint as typed: notes separated by blanks, optional barlines "|", each a pitch name
// or MIDI number with an optional length /1 /2 /4 /8 (default: the species' note length, a whole
// note in the last bar), "r" or "r/2" a rest, "_" (with `emptyAllowed`) a slot left empty; a
// trailing "~" would tie, which these species do not. Fewer notes than slots leave the rest
// empty when `emptyAllowed`, and are refused otherwise.
struct TypedLine {
    SpeciesLine line;
    std::vector<GivenNote> named;  // the notes given by name, with their letters
    std::string error;
};
TypedLine ParseSpeciesLine(std::string_view text, int species, int bars, bool emptyAllowed);
// A named note is judged and written as named: D flat over E is a diminished seventh.
void TakeTypedSpellings(SpeciesProblem& problem, const TypedLine& typed);

// Whether the options ask for species 2 or 3 (the others go the first-species way); a species
// out of range is an error of ReadPieceOptions.
bool WantsSpecies(const PieceOptions& options);

int RunSpeciesSolve(const SolveOptions& options, std::ostream& out, std::ostream& err);
int RunSpeciesCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
int RunSpeciesCount(const PieceOptions& options, std::ostream& out, std::ostream& err);
int RunSpeciesHint(const PieceOptions& options, const std::string& written, std::ostream& out,
                   std::ostream& err);
int RunSpeciesExplain(const PieceOptions& options, std::ostream& out, std::ostream& err);
// Export's piece in species 2 or 3: the typed counterpoint, or a solve, written into it; the
// error says why not.
std::string FillSpeciesPiece(Piece& piece, const RuleSwitchSet& rules,
                             const std::string& counterpoint, bool solve, bool partial,
                             unsigned seed, LineDraw draw);

}  // namespace discant::cli
