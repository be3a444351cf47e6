#pragma once

// The Textbook rulebook's rules of fifth species (the florid line), numbered 73-79 after the
// fourth species' 60-72, and the way a florid line is laid out for the search: in quarter
// cells, four a bar and one for the last bar's whole note. A cell holds a note struck on it, the
// note before held on (across the barline: tied), or a pair of eighth notes. Fifth species also
// keeps the earlier species' rules that govern its rhythms (species_rules.h,
// fourth_species_rules.h).

#include <span>

#include "engine/species/species_problem.h"
#include "engine/species/species_rules.h"

namespace discant {

enum FifthSpeciesRuleNumber : int {
    kS5Rhythms = 73,
    kS5EighthPairs = 74,
    kS5DecoratedResolution = 75,
    kS5OpeningRest = 76,
};

std::span<const SpeciesRule> FifthSpeciesRules();

// A cell's content beyond a pitch, the rest and the empty cell (species_problem.h).
inline constexpr int kHoldSlot = -2;
inline constexpr int kEighthPairBase = 1 << 12;

constexpr bool IsEighthPair(int x) {
    return x >= kEighthPairBase;
}
// Two eighth notes a step apart in one quarter cell.
constexpr int EighthPair(int first, int second) {
    return kEighthPairBase + first * 8 + (second - first + 4);
}
constexpr int PairFirst(int x) {
    return (x - kEighthPairBase) / 8;
}
constexpr int PairSecond(int x) {
    return PairFirst(x) + (x - kEighthPairBase) % 8 - 4;
}
// The pitch a cell's content leaves sounding: the note, the second eighth; none for the others.
constexpr int SoundingPitch(int x) {
    return IsEighthPair(x) ? PairSecond(x) : x;
}

}  // namespace discant
