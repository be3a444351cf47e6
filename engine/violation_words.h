#pragma once

// A broken rule told in a musician's words: the bar, the notes, the interval and what the rule
// asks. "Bar 3: G4 over E4 is a minor third; the rules in force allow only major thirds (rule 21,
// Allow thirds)"

#include <span>
#include <string>

#include "engine/violations.h"

namespace discant {

// `soprano` as CheckSoprano takes it; `violation` one of its results.
std::string ViolationSentence(const SearchProblem& problem, std::span<const std::int16_t> soprano,
                              const Violation& violation);

}  // namespace discant
