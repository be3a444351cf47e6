/*
 * Leaves the counting to LineCounter and writes a count out digit by digit.
 */
#include "engine/soprano_count.h"

#include <algorithm>

namespace discant {

LineCount CountSopranos(const SearchProblem& problem) {
    return LineCounter(problem).Sopranos();
}

std::string CountDigits(LineCount count) {
    std::string digits;
    // Testing after the first digit makes 0 give "0"; 403 is collected as "304", then reversed.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(count % 10)));
        count /= 10;
    } while (count != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace discant
