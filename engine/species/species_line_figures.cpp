#include "engine/species/species_line_figures.h"

#include <vector>

#include "engine/species/fifth_species_rules.h"

namespace discant {

SpeciesLineFigures FiguresOfSpeciesLine(int species, const SpeciesLine& line) {
    SpeciesLineFigures f;
    const int perBar = NotesPerBar(species);
    const SlotLayout layout(species,
                            line.empty() ? 0 : static_cast<int>(line.size() - 1) / perBar + 1);
    std::vector<int> sung;
    int held = 0;  // cells the florid note struck last has sounded in its bar
    auto endNote = [&] {
        if (held == 1) ++f.quarters;
        if (held == 2) ++f.halves;
        if (held > 2) ++f.longer;
        held = 0;
    };
    for (int slot = 0; slot < static_cast<int>(line.size()); ++slot) {
        const int x = line[static_cast<std::size_t>(slot)];
        const bool downbeat = layout.Beat(slot) == 1;
        if (x == kRestSlot) continue;
        if (x == kHoldSlot) {
            if (sung.empty()) continue;  // the opening rest goes on
            if (downbeat) {
                ++f.ties;
                held = 0;  // a tied note is counted as one
            } else if (held > 0) {
                ++held;
            }
            continue;
        }
        if (species == 4 && downbeat && slot >= 2 &&
            x == line[static_cast<std::size_t>(slot - 1)]) {
            ++f.ties;
            continue;
        }
        if (species == 4 && downbeat && slot >= 2 && slot != layout.Last()) ++f.breaks;
        if (species == 5) {
            endNote();
            if (slot == layout.Last()) {
                sung.push_back(x);
                continue;
            }
        }
        if (IsEighthPair(x)) {
            ++f.eighthPairs;
            sung.push_back(PairFirst(x));
        } else {
            held = 1;
        }
        sung.push_back(SoundingPitch(x));
    }
    if (species == 5) endNote();
    f.sung = FiguresOf(sung);
    return f;
}

}  // namespace discant
