/*
 * Turns lines of the second to fifth species into statistics. FiguresOfSpeciesLine walks one line
 * slot by slot, gathers the struck pitches into a list for FiguresOf and counts ties, breaks and
 * note lengths on the way. FiguresOfLines calls it for each line and reduces the results to
 * medians, extremes and counts of lines past a bound.
 */
#include "engine/species/species_line_figures.h"

#include <algorithm>
#include <vector>

#include "engine/species/fifth_species_rules.h"

namespace discant {

namespace {

constexpr int kFifth = 7, kTenth = 16;

template <typename T>
double Median(std::vector<T> values) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

}  // namespace

SpeciesLineFigures FiguresOfSpeciesLine(int species, const SpeciesLine& line) {
    SpeciesLineFigures f;
    const int perBar = NotesPerBar(species);
    // The last bar takes one slot only, so the bars are counted from size - 1: at four slots a
    // bar, 41 slots give 40 / 4 + 1 = 11.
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
                // Dropping held leaves the note out of the lengths: a half tied over stood at 2,
                // and the holds after the barline find 0 and add nothing.
                ++f.ties;
                held = 0;  // a tied note is counted as one
            } else if (held > 0) {
                ++held;
            }
            continue;
        }
        // Fourth species writes a tie as the same pitch again, not as a hold, and skipping it
        // keeps one note in sung. The opening downbeat has no note before it, hence slot >= 2.
        if (species == 4 && downbeat && slot >= 2 &&
            x == line[static_cast<std::size_t>(slot - 1)]) {
            ++f.ties;
            continue;
        }
        if (species == 4 && downbeat && slot >= 2 && slot != layout.Last()) ++f.breaks;
        if (species == 5) {
            endNote();
            // The final note goes straight to sung with held at 0, so its whole note does not
            // count as longer.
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

DrawnLinesFigures FiguresOfLines(int species, std::span<const SpeciesLine> lines) {
    DrawnLinesFigures s;
    s.lines = static_cast<int>(lines.size());
    if (lines.empty()) return s;
    std::vector<double> shares;
    std::vector<int> ranges, ties, breaks, quarters, halves, longer, pairs;
    for (const SpeciesLine& line : lines) {
        const SpeciesLineFigures figures = FiguresOfSpeciesLine(species, line);
        const LineFigures& f = figures.sung;
        shares.push_back(f.LeapShare());
        ranges.push_back(f.range);
        ties.push_back(figures.ties);
        breaks.push_back(figures.breaks);
        quarters.push_back(figures.quarters);
        halves.push_back(figures.halves);
        longer.push_back(figures.longer);
        pairs.push_back(figures.eighthPairs);
        s.overThreeLeaps += f.longestLeapRun > 3;
        s.threeRepeats += f.longestRepeatRun >= 3;
        s.climaxAgain += f.climaxTimes > 1;
        // Both bounds are allowed spans: 7 and 16 count nowhere, 5 counts here only, 17 here and
        // in overTenth.
        s.outsideFifthToTenth += f.range < kFifth || f.range > kTenth;
        s.overTenth += f.range > kTenth;
        s.withBreaks += figures.breaks > 0;
    }
    s.leapShare = Median(shares);
    s.range = Median(ranges);
    s.minRange = *std::ranges::min_element(ranges);
    s.maxRange = *std::ranges::max_element(ranges);
    s.ties = Median(ties);
    s.breaks = Median(breaks);
    s.quarters = Median(quarters);
    s.halves = Median(halves);
    s.longer = Median(longer);
    s.eighthPairs = Median(pairs);
    return s;
}

}  // namespace discant
