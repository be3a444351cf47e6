#pragma once

// How many sopranos a cantus has under the rules in force, counted exactly.

#include <string>

#include "engine/line_count.h"

namespace discant {

LineCount CountSopranos(const SearchProblem& problem);

// All the decimal digits of a count: "403", "91029216017405".
std::string CountDigits(LineCount count);

}  // namespace discant
