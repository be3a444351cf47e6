#pragma once

// The marks of the score's fixed parts, to build expected drawings from.

#include <vector>

#include "tests/support/recording_toolkit.h"
#include "view/score_layout.h"

namespace discant::testing {

inline std::vector<Mark> StaffLines() {
    std::vector<Mark> lines;
    for (double y : {120, 130, 140, 150, 160, 180, 190, 200, 210, 220}) {
        lines.push_back(Fill({20, y, 740, 1}, kBlack));
    }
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
