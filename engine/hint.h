#pragma once

// The tutor's hint: at the first position where the soprano is empty or breaks a rule, the notes
// from which it can still be finished under the rules in force, given the notes before it.

#include <optional>
#include <span>
#include <vector>

#include "engine/candidates.h"

namespace discant {

struct SopranoHint {
    std::optional<int> position;  // none when the soprano is whole and breaks no rule
    std::vector<int> notes;       // rising; empty when the notes before cannot be finished
    bool completable = true;      // whether the notes before `position` can be finished at all
    // When they cannot: the latest position where another note still leads to a soprano; none
    // when no soprano exists at all.
    std::optional<int> changeFrom;
};

// `soprano` as CheckWrittenSoprano takes it: s(1)..s(length), kNoNote where empty.
SopranoHint HintFor(const SearchProblem& problem, std::span<const std::int16_t> soprano);

}  // namespace discant
