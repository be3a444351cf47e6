#pragma once

// A soprano the student is still writing, checked against the rules in force: the notes that break
// a rule, and the positions that have no note yet.

#include <span>
#include <vector>

#include "engine/violations.h"

namespace discant {

struct SopranoCheck {
    std::vector<Violation> violations;  // by position, as CheckSoprano gives them
    std::vector<int> missing;           // positions without a soprano note, in order

    bool Valid() const { return violations.empty() && missing.empty(); }
};

// `soprano` holds s(1)..s(length) at indices 0..length-1, kNoNote where a position is empty. A
// rule is judged only where every note it looks at is written.
SopranoCheck CheckWrittenSoprano(const SearchProblem& problem,
                                 std::span<const std::int16_t> soprano);

}  // namespace discant
