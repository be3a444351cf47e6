#pragma once

// A solve answers and does not act: the counterpoint line the search found for a problem, as
// notes spelled the way the rulebook spells them, or, without a whole line, the longest prefix
// whose every note passes the rules. The editing layer puts it into the piece and shows it.

#include "engine/candidates.h"
#include "engine/random_source.h"
#include "engine/search.h"
#include "model/piece.h"

namespace discant {

struct SolvedLine {
    bool complete = false;  // a note in every bar
    VoiceNotes notes;       // bars 1..n: the whole line, or the longest admissible prefix
};

// Searches a counterpoint for the problem's cantus. Classic spells a black key as a sharp;
// Textbook spells each note in the mode (C# at a Dorian cadence, B flat).
// `draw` as SearchSoprano takes it.
SolvedLine SolveLine(const SearchProblem& problem, RandomSource& random,
                     LineDraw draw = LineDraw::Uniform);

// The notes of a search's outcome, spelled as above.
VoiceNotes LineNotes(const SearchProblem& problem, const SearchOutcome& outcome);

}  // namespace discant
