#pragma once

// The randomised search for a soprano. It gives every soprano with the same probability as a
// depth-first search that, at each position, tries the candidates in the random order of
// GetARandomNote and keeps the first one that passes the tests and can still be completed; but it
// never explores a dead end twice, so a cantus without a soprano is proven so at once. That is
// the Classic rulebook's search; under Textbook every soprano is drawn with the same probability,
// by exact counting (engine/line_count.h).

#include <array>
#include <cstdint>

#include "engine/candidates.h"
#include "engine/line_draw.h"
#include "engine/random_source.h"

namespace discant {

struct SearchOutcome {
    bool complete = false;  // a soprano for every position
    // The soprano holds positions 1..filled: the whole piece when complete, otherwise one longest
    // prefix whose every note passes the tests given the notes before it.
    int filled = 0;
    std::array<std::int16_t, kPositions> soprano{};  // 0 beyond `filled`
};

// Under Textbook, `draw` chooses every soprano alike or a model soprano (engine/model_draw.h);
// Classic's search has its own distribution and draws no model lines.
SearchOutcome SearchSoprano(const SearchProblem& problem, RandomSource& random,
                            LineDraw draw = LineDraw::Uniform);

}  // namespace discant
