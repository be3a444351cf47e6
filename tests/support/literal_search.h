#pragma once

// A word-for-word rendering of the original backtracking search: candidates drawn one by one with
// GetARandomNote, a tried set and a count per position, every test a predicate call in the
// original order. It serves the tests and benchmarks as the reference the fast search must match.

#include <array>
#include <cstdint>

#include "engine/candidates.h"
#include "engine/random_source.h"

namespace discant::testing {

struct LiteralOutcome {
    bool complete = false;
    std::array<std::int16_t, kPositions> soprano{};
    long long draws = 0;
};

// Whether candidate x passes every test in force at position b after `soprano` (s(1)..s(b-1)).
bool LiteralAccepts(const SearchProblem& problem,
                    const std::array<std::int16_t, kPositions>& soprano, int b, int x);

LiteralOutcome LiteralSearch(const SearchProblem& problem, RandomSource& random);

}  // namespace discant::testing
