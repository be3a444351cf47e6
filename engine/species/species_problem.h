#pragma once

// A second- or third-species exercise as the search sees it: the cantus problem of first species
// and the species, which lays the counterpoint out as slots, one per note: two (or four) a bar
// up to the next-to-last bar, then one whole note in the last. The first slot may hold the
// opening rest.

#include <cstdint>
#include <vector>

#include "engine/candidates.h"

namespace discant {

struct SpeciesProblem {
    SearchProblem cantus;  // the cantus, key, mode, rulebook, switches, above or below
    int species = 2;       // 2 to 5
};

// A slot's content: a pitch, the opening rest, or (in a hint's line) nothing written yet.
inline constexpr int kRestSlot = kNoNote;
inline constexpr int kEmptySlot = -1;
using SpeciesLine = std::vector<int>;

// Fifth species lays its line out in quarter cells (fifth_species_rules.h).
constexpr int NotesPerBar(int species) {
    return species == 3 || species == 5 ? 4 : 2;
}
// The counterpoint's note length in ticks: a half note or a quarter.
constexpr int SlotTicks(int species) {
    return kTicksPerBar / NotesPerBar(species);
}

// How the slots lie in the bars.
struct SlotLayout {
    int species = 2;
    int bars = 0;

    explicit SlotLayout(const SpeciesProblem& problem)
        : species(problem.species), bars(problem.cantus.length) {}
    SlotLayout(int species_, int bars_) : species(species_), bars(bars_) {}

    int PerBar() const { return NotesPerBar(species); }
    int Count() const { return bars < 1 ? 0 : PerBar() * (bars - 1) + 1; }
    int Bar(int slot) const { return slot / PerBar() + 1; }
    int Beat(int slot) const { return slot % PerBar() + 1; }  // 1 is the downbeat
    int Last() const { return Count() - 1; }
    int Onset(int slot) const {
        return (Bar(slot) - 1) * kTicksPerBar + (Beat(slot) - 1) * SlotTicks(species);
    }
    int Length(int slot) const { return slot == Last() ? kTicksPerBar : SlotTicks(species); }
};

}  // namespace discant
