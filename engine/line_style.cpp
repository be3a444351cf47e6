/*
 * Weighs a melodic line note by note, as a product of factors for the move, the pair of moves, the
 * harmony and the motion against the cantus. What depends on the whole line, such as its climax
 * and range, travels in a packed memory that starts at 0 and is settled at the last note. The
 * notes must therefore come in order, each call given the memory the one before left.
 */
#include "engine/line_style.h"

#include <algorithm>
#include <cstdlib>

namespace discant {

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

bool IsLeap(int from, int to) {
    return std::abs(to - from) >= 3;
}

double MoveFactor(int from, int to, const LineStyle& style) {
    switch (std::abs(to - from)) {
        case 0:
            return style.repeat;
        case 1:
        case 2:
            return style.step;
        case 3:
        case 4:
            return style.third;
        case 5:
        case 6:
            return style.fourth;
        case 7:
            return style.fifth;
        case 8:
        case 9:
            return style.sixth;
        case 12:
            return style.octave;
        default:
            return style.wider;
    }
}

// The second of two moves, against the first.
double PairFactor(int first, int second, int third, const LineStyle& style) {
    if (!IsLeap(first, second) || second == third) return 1.0;
    const bool sameWay = Sign(third - second) == Sign(second - first);
    if (!IsLeap(second, third)) return sameWay ? 1.0 : style.recovered;
    return sameWay ? style.leapsSameWay : style.leapsTurning;
}

double HarmonyFactor(int x, int cantus, const LineStyle& style) {
    switch (std::abs(x - cantus) % 12) {
        case 0:
        case 7:
            return style.perfect;
        case 3:
        case 4:
        case 8:
        case 9:
            return style.imperfect;
        default:  // a dissonance the rules let pass: neither kind
            return 1.0;
    }
}

double MotionFactor(const StyleNote& n, const LineStyle& style) {
    const int own = Sign(n.x - n.prev1), other = Sign(n.cantus - n.cantusBefore);
    if (own == 0 || other == 0) return style.oblique;
    return own == other ? style.similar : style.contrary;
}

// Bits 0 to 6 hold the highest note, bit 7 whether it first came in the middle, bit 8 whether it
// came again, bits 9 to 15 the lowest note, and those from 16 the current run of leaps.
constexpr StyleMemory kHighest = 0x7f, kMiddle = 0x80, kAgain = 0x100;
constexpr int kLowestShift = 9, kRunShift = 16;
constexpr int kFifth = 7, kOctave = 12, kTenth = 16;

}  // namespace

// Reduces prev2 to what PairFactor reads of it, a leap and its direction: 60 to 67 and 55 to 67
// both give 64. Without a leap 0 serves, since that factor would be 1.
int StyleBefore(int prev2, int prev1) {
    if (prev2 == 0 || prev1 == 0 || !IsLeap(prev2, prev1)) return 0;
    return prev1 - 3 * Sign(prev1 - prev2);
}

double NoteWeight(const StyleNote& n, StyleMemory& memory, const LineStyle& style) {
    double weight = 1.0;
    int running = 0;
    if (n.prev1 != 0) {
        weight *= MoveFactor(n.prev1, n.x, style);
        if (n.prev2 != 0) weight *= PairFactor(n.prev2, n.prev1, n.x, style);
        // The run is held at 4, as longer ones weigh the same; a fourth leap takes both factors
        // below.
        running = IsLeap(n.prev1, n.x) ? std::min(4, static_cast<int>(memory >> kRunShift) + 1) : 0;
        if (running >= 3) weight *= style.leapsRunning;
        if (running >= 4) weight *= style.leapsPastThree;
    }
    // The first and last notes are perfect consonances by rule: no harmony to prefer there.
    if (n.cantus != 0 && n.index > 0 && n.index < n.count - 1) {
        weight *= HarmonyFactor(n.x, n.cantus, style);
        if (n.prev1 != 0 && n.cantusBefore != 0) weight *= MotionFactor(n, style);
    }
    // The middle half: from a quarter of the way to three quarters, counted in notes.
    const int highest = memory & kHighest;
    int lowest = static_cast<int>(memory >> kLowestShift & kHighest);
    if (lowest == 0 || n.x < lowest) lowest = n.x;
    if (n.x > highest) {
        const int last = n.count - 1;
        const bool middle = 4 * n.index >= last && 4 * n.index <= 3 * last;
        // A new highest note also clears kAgain, which spoke of the old one. Of 13 notes, indexes
        // 3 to 9 are the middle.
        memory = static_cast<StyleMemory>(n.x | (middle ? kMiddle : 0));
    } else if (n.x == highest) {
        memory = static_cast<StyleMemory>(memory | kAgain);
    }
    memory = static_cast<StyleMemory>((memory & 0x1ff) | (lowest << kLowestShift) |
                                      (running << kRunShift));
    if (n.index == n.count - 1) {
        if ((memory & kMiddle) == 0) weight *= style.climaxOffCentre;
        if ((memory & kAgain) != 0) weight *= style.climaxAgain;
        const int range = (memory & kHighest) - lowest;
        if (range < kFifth) weight *= style.rangeNarrow;
        if (range > kTenth) weight *= style.rangeWide;
        // A range of 14 takes pastOctave twice; 17 takes it five times, on top of rangeWide.
        for (int past = range - kOctave; past > 0; --past) weight *= style.pastOctave;
    }
    return weight;
}

}  // namespace discant
