/*
 * Finds a line's lowest and highest notes, then walks its moves once, keeping the current runs of
 * leaps and of equal notes beside the longest so far.
 */
#include "engine/line_figures.h"

#include <algorithm>
#include <cstdlib>

namespace discant {

LineFigures FiguresOf(std::span<const int> line) {
    LineFigures f;
    // An empty line leaves here because minmax needs at least one note.
    if (line.empty()) return {.longestRepeatRun = 0};
    const auto [low, high] = std::ranges::minmax(line);
    f.range = high - low;
    f.climaxTimes = static_cast<int>(std::ranges::count(line, high));
    int leapRun = 0, repeatRun = 1;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const int size = std::abs(line[i] - line[i - 1]);
        ++f.moves;
        leapRun = size >= 3 ? leapRun + 1 : 0;
        repeatRun = size == 0 ? repeatRun + 1 : 1;
        if (size >= 3) ++f.leaps;
        f.longestLeapRun = std::max(f.longestLeapRun, leapRun);
        f.longestRepeatRun = std::max(f.longestRepeatRun, repeatRun);
    }
    return f;
}

}  // namespace discant
