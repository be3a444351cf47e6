#include "engine/intervals.h"

#include <cstdlib>

namespace discant {

namespace {

bool SopranoPresent(const Grid& note, int position) {
    return note[static_cast<std::size_t>(position)][kSoprano].voice == kSoprano;
}

int SopranoPitch(const Grid& note, int position) {
    return note[static_cast<std::size_t>(position)][kSoprano].pitch;
}

}  // namespace

std::string_view IntervalLabel(int semitones) {
    const int k = std::abs(semitones) % 12;
    return intervals.substr(static_cast<std::size_t>(3 * k), 3);
}

IntervalRow HarmonicLabels(const Grid& note, int length) {
    IntervalRow row;
    for (int i = 1; i <= length && i < kPositions; ++i) {
        if (!SopranoPresent(note, i)) continue;
        row[static_cast<std::size_t>(i)] =
            IntervalLabel(SopranoPitch(note, i) - note[static_cast<std::size_t>(i)][kCantus].pitch);
    }
    return row;
}

IntervalRow MelodicLabels(const Grid& note, int length) {
    IntervalRow row;
    for (int i = 2; i <= length && i < kPositions; ++i) {
        if (!SopranoPresent(note, i - 1) || !SopranoPresent(note, i)) continue;
        row[static_cast<std::size_t>(i)] =
            IntervalLabel(SopranoPitch(note, i) - SopranoPitch(note, i - 1));
    }
    return row;
}

}  // namespace discant
