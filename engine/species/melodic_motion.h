#pragma once

// The sizes of a voice's moves in semitones, as the species judges read them.

#include <cstdlib>

namespace discant {

constexpr int Sign(int value) {
    return (value > 0) - (value < 0);
}

inline bool IsStep(int semitones) {
    const int size = std::abs(semitones);
    return size == 1 || size == 2;
}

inline bool IsThird(int semitones) {
    const int size = std::abs(semitones);
    return size == 3 || size == 4;
}

}  // namespace discant
