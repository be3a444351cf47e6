#pragma once

// The marks of the score's fixed parts, to build expected drawings from.

#include <vector>

#include "tests/support/recording_toolkit.h"
#include "view/score_layout.h"

namespace discant::testing {

// The grand staff: its ten lines to the final barline, the line joining the staves at their
// start, a barline after each of positions 1 to 14, and the double barline after position 15.
inline std::vector<Mark> StaffLines() {
    std::vector<Mark> lines;
    for (double y : {120, 130, 140, 150, 160, 180, 190, 200, 210, 220}) {
        lines.push_back(Fill({20, y, 646, 1}, kBlack));
    }
    lines.push_back(Fill({20, 120, 1, 101}, kBlack));
    for (int p = 1; p <= 14; ++p) lines.push_back(Fill({40.0 * p + 60, 120, 1, 101}, kBlack));
    lines.push_back(Fill({660, 120, 1, 101}, kBlack));
    lines.push_back(Fill({663, 120, 3, 101}, kBlack));
    return lines;
}

inline std::vector<Mark> Clefs() {
    return {Text("?", "Maestro", 36, {20, 150}, kBlack),
            Text("&", "Maestro", 36, {20, 190}, kBlack)};
}

inline std::vector<Mark> Join(std::initializer_list<std::vector<Mark>> parts) {
    std::vector<Mark> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace discant::testing
