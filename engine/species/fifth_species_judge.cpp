// Fifth species judged cell by cell. A note's rhythm is known only as it goes on, so the memory
// keeps where the sounding note was struck (a quarter of this bar, held over the barline, or an
// eighth) and for how many cells it has sounded, and the pitch of a suspension that has still to
// fall. With those, each note is judged by the species its rhythm belongs to: a struck downbeat
// as in the first species, a weak quarter or half as in the third and second, a tie as in the
// fourth.

#include <algorithm>
#include <cstdlib>

#include "engine/species/fifth_species_rules.h"
#include "engine/species/fourth_species_rules.h"
#include "engine/species/judge_fault.h"
#include "engine/species/melodic_motion.h"
#include "engine/species/species_judge.h"

namespace discant {

namespace {

// Where the sounding note was struck: a cell of its bar (0-3), or these.
constexpr int kTiedIn = 4;
constexpr int kEighth = 5;
constexpr std::uint32_t kSuspendedBit = 1u << 6;
constexpr int kSuspendedShift = 7;

struct Florid {
    int start = 0, length = 0;
    bool suspended = false;
    int suspension = 0;  // its pitch

    explicit Florid(std::uint32_t memory)
        : start(static_cast<int>(memory & 7)),
          length(static_cast<int>(memory >> 3 & 7)),
          suspended((memory & kSuspendedBit) != 0),
          suspension(static_cast<int>(memory >> kSuspendedShift & 0x3f) + RND_MIN) {}
    std::uint32_t Memory() const {
        return static_cast<std::uint32_t>(start | std::min(length, 7) << 3) |
               (suspended ? kSuspendedBit | static_cast<std::uint32_t>(suspension - RND_MIN)
                                                << kSuspendedShift
                          : 0);
    }
};

}  // namespace

// What no rule in force reads is forgotten, so that lines differing only in it share a state.
std::uint32_t SpeciesJudge::FloridMemory(int start, int length, int suspension) const {
    Florid kept(0);
    if (On(kS5Rhythms) || On(kSpWeakDissonancePasses) || On(kS5EighthPairs)) kept.start = start;
    if (On(kS5Rhythms) || On(kSpWeakDissonancePasses) || On(kS4PreparationConsonant))
        kept.length = length;
    if (suspension != kRestSlot &&
        (On(kS4SuspensionResolves) || On(kS5DecoratedResolution) || On(kS4Cadence))) {
        kept.suspended = true;
        kept.suspension = suspension;
    }
    return kept.Memory();
}

bool SpeciesJudge::FifthMoves(const SlotState& state, int x, std::uint32_t& memory, void* sink,
                              FaultSink report) const {
    bool ok = true;
    const int s = state.slot, p1 = state.prev1, p2 = state.prev2;
    const int bar = layout_.Bar(s), cell = layout_.Beat(s) - 1;
    const int bars = problem_.cantus.length;
    const bool last = s == layout_.Last();
    const bool cadenceBar = bars >= 3 && bar == bars - 1 && On(kS4Cadence);
    // Where the cantus holds its note into the cadence bar no tie can prepare a dissonance there.
    const bool cantusHeld = bars >= 3 && Cantus(bars - 1) == Cantus(bars - 2);
    const Florid before(state.memory);
    Florid after = before;
    memory = state.memory;

    if (x == kHoldSlot) {
        if (p1 == kRestSlot) {
            if (s != 1 && On(kS5OpeningRest)) SPECIES_FAULT(kS5OpeningRest, 0);
            return ok;
        }
        bool shaped = false;
        after.length = before.length + 1;
        if (cell == 0) {
            shaped = before.start == 2 && before.length == 2 && !last;
            after.start = kTiedIn;
            after.length = 1;
        } else if (cell == 1) {
            shaped = (before.start == 0 || before.start == kTiedIn) && before.length == 1;
        } else if (cell == 2) {
            shaped = before.start == 0 && before.length == 2;
        } else {
            shaped = (before.start == 2 && before.length == 1) ||
                     (before.start == 0 && before.length == 3);
        }
        if (On(kS5Rhythms) && !shaped) SPECIES_FAULT(kS5Rhythms, 0);
        if (cell == 0) {
            // Held over the barline: prepared by a consonance, and consonant or a suspension.
            if (On(kS4PreparationConsonant) && !Consonant(bar - 1, p1))
                SPECIES_FAULT(kS4PreparationConsonant, before.length);
            const bool dissonant = !Consonant(bar, p1);
            if (dissonant) {
                SPECIES_FAULTS_FROM(SuspensionFaults(bar, p1, sink, report));
                after.suspended = true;
                after.suspension = p1;
            }
            if (cadenceBar && !dissonant && !cantusHeld) SPECIES_FAULT(kS4Cadence, 0);
        } else if (cell == 2 && before.suspended) {
            // Held on past the third quarter, the suspension never falls in its bar.
            if (On(kS4SuspensionResolves)) SPECIES_FAULT(kS4SuspensionResolves, 2);
            after.suspended = false;
        }
        memory =
            FloridMemory(after.start, after.length, after.suspended ? after.suspension : kRestSlot);
        return ok;
    }

    const bool pair = IsEighthPair(x);
    const int first = pair ? PairFirst(x) : x, second = pair ? PairSecond(x) : x;
    if (p1 == kRestSlot) {
        if (s != 0 && s != 2 && On(kS5OpeningRest)) SPECIES_FAULT(kS5OpeningRest, 0);
        const int kind = PerfectKind(bar, first);
        if (s == 2 && On(kSpBeginPerfect) && (problem_.cantus.below ? kind != 8 : kind == 0))
            SPECIES_FAULT(kSpBeginPerfect, 0);
    } else {
        // The note before ends here: a whole note cut to three quarters is no florid rhythm.
        if (On(kS5Rhythms) && before.start == 0 && before.length == 3)
            SPECIES_FAULT(kS5Rhythms, before.length);
        SPECIES_FAULTS_FROM(LeapFaults(p2, p1, first, sink, report));
        if (On(kS5EighthPairs) && before.start == kEighth && !IsStep(first - p1))
            SPECIES_FAULT(kS5EighthPairs, 1);
        // A weak quarter or half is judged by how it is left, as in third and second species.
        const int noteBar = cell == 0 ? bar - 1 : bar;
        if (On(kSpWeakDissonancePasses) && before.start >= 1 && before.start <= 3 &&
            !Consonant(noteBar, p1)) {
            const bool stepIn = p2 != kRestSlot && IsStep(p1 - p2);
            const bool passing = stepIn && IsStep(first - p1) && Sign(first - p1) == Sign(p1 - p2);
            const bool neighbour = On(kSpNeighbourNotes) && stepIn && first == p2;
            if (!passing && !neighbour) SPECIES_FAULT(kSpWeakDissonancePasses, before.length);
        }
        if (before.suspended) {
            if (cell == 1) {
                // Held for a quarter: decorated by an eighth pair or a consonant quarter.
                if (!On(kS5DecoratedResolution) || (!pair && !Consonant(bar, first)))
                    SPECIES_FAULT(kS5DecoratedResolution, 0);
            } else {
                const int q = before.suspension;
                if (On(kS4SuspensionResolves) &&
                    !(cell == 2 && first < q && IsStep(first - q) && Consonant(bar, first)))
                    SPECIES_FAULT(kS4SuspensionResolves, cell == 2 ? 2 : 1);
                after.suspended = false;
            }
        }
        if (cell == 0) {
            if (On(kS4SuspensionPrepared) && !Consonant(bar, first))
                SPECIES_FAULT(kS4SuspensionPrepared, 0);
            SPECIES_FAULTS_FROM(BarlineFaults(bar, p1, first, sink, report));
            if (cadenceBar && !cantusHeld) SPECIES_FAULT(kS4Cadence, 0);
        }
    }
    if (pair) {
        if (On(kS5EighthPairs) && ((cell != 1 && cell != 3) || !IsStep(second - first) ||
                                   (p1 != kRestSlot && !IsStep(first - p1))))
            SPECIES_FAULT(kS5EighthPairs, 0);
        SPECIES_FAULTS_FROM(LeapFaults(p1, first, second, sink, report));
    }
    if (cadenceBar && cell == 2) {
        const SpelledInterval leading = Against(bar, first);
        if (!((leading.simple == 6 && leading.quality == Quality::Major) ||
              (leading.simple == 3 && leading.quality == Quality::Minor)))
            SPECIES_FAULT(kS4Cadence, 0);
    }
    if (cadenceBar && cell == 3) SPECIES_FAULT(kS4Cadence, 0);  // the leading tone is a half
    if (last && bars >= 3 && On(kS4Cadence) &&
        !(p1 != kRestSlot && IsStep(first - p1) && Sign(first - p1) == direction_ &&
          PerfectKind(bar, first) == 8))
        SPECIES_FAULT(kS4Cadence, 0);
    memory = FloridMemory(pair ? kEighth : cell, 1, after.suspended ? after.suspension : kRestSlot);
    return ok;
}

}  // namespace discant
