#pragma once

// The species the search and the tutor answer for, in order: the window's Species pop-up lists
// these and nothing else, and the entry of the counterpoint takes each one's note lengths from
// here. A species the engine learns is one more line.

#include <array>
#include <span>
#include <string_view>

#include "model/piece.h"

namespace discant {

struct SpeciesOffer {
    int species = 1;
    std::string_view item;     // the pop-up's words
    std::string_view ordinal;  // "second", as in "second species"
    // The written lengths (ticks) the counterpoint's notes take before the last bar, the usual
    // one first; 0 ends the list. The last bar holds a whole note. Where there are several the
    // student chooses each note's (fifth species), keyed by its value: 1, 2, 4 or 8.
    std::array<int, 4> lengths{};
    // Whether the counterpoint may open with a rest of the first length.
    bool openingRest = false;
    // The Classic rulebook's rules are written for a whole note against a whole note.
    bool underClassic = false;
};

inline constexpr SpeciesOffer kOfferedSpecies[] = {
    {1, "1: note against note", "first", {kTicksPerBar}, false, true},
    {2, "2: two notes against one", "second", {kTicksPerBar / 2}, true, false},
    {3, "3: four notes against one", "third", {kTicksPerBar / 4}, true, false},
    {4, "4: syncopation", "fourth", {kTicksPerBar / 2}, true, false},
    {5,
     "5: florid",
     "fifth",
     {kTicksPerBar / 2, kTicksPerBar, kTicksPerBar / 4, kTicksPerBar / 8},
     true,
     false},
};

inline std::span<const SpeciesOffer> OfferedSpecies() {
    return kOfferedSpecies;
}

// Whether the student chooses each note's length.
constexpr bool ChoosesLengths(const SpeciesOffer& offer) {
    return offer.lengths[1] != 0;
}

// The entry of that species; null when the engine does not offer it.
inline const SpeciesOffer* FindOfferedSpecies(int species) {
    for (const SpeciesOffer& offer : kOfferedSpecies)
        if (offer.species == species) return &offer;
    return nullptr;
}

}  // namespace discant
