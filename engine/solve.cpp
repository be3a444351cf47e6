/*
 * Runs the soprano search and turns its pitches into whole notes, one to a bar, spelled by the
 * mode under Textbook and with sharps otherwise.
 */
#include "engine/solve.h"

#include "engine/mode_spelling.h"

namespace discant {

VoiceNotes LineNotes(const SearchProblem& problem, const SearchOutcome& outcome) {
    const bool inMode = problem.rulebook == Rulebook::Textbook;
    const ModeSpelling spelling = inMode ? SpellingOf(problem) : ModeSpelling{};
    VoiceNotes notes;
    // Entries beyond filled are 0, not pitches, so the loop stops there; filled 0 gives no notes.
    for (int b = 1; b <= outcome.filled; ++b) {
        const int pitch = outcome.soprano[static_cast<std::size_t>(b)];
        notes.push_back(
            WholeNote(b, pitch, inMode ? WrittenSpelling(spelling, pitch) : SharpSpelling(pitch)));
    }
    return notes;
}

SolvedLine SolveLine(const SearchProblem& problem, RandomSource& random, LineDraw draw) {
    const SearchOutcome outcome = SearchSoprano(problem, random, draw);
    return {outcome.complete, LineNotes(problem, outcome)};
}

}  // namespace discant
