#pragma once

// The figures of a melodic line by which a teacher judges its shape, as the model line's
// statistics compare them with Fux's own lines: how many of its moves are leaps (a third counts
// as a leap), the longest run of leaps and of one note, how often the climax comes, the range.

#include <span>

namespace discant {

struct LineFigures {
    int moves = 0;
    int leaps = 0;
    int longestLeapRun = 0;    // leaps in a row
    int longestRepeatRun = 1;  // the same note in a row (1: never sung again at once)
    int climaxTimes = 0;       // how often the highest note comes
    int range = 0;             // semitones from the lowest note to the highest

    double LeapShare() const { return moves == 0 ? 0.0 : static_cast<double>(leaps) / moves; }
};

// The line's pitches in order (MIDI numbers); an empty line has every figure 0.
LineFigures FiguresOf(std::span<const int> line);

}  // namespace discant
