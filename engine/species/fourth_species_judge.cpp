// Fourth species judged slot by slot. The line is struck on the weak half and held over the
// barline; a downbeat that repeats the note before is that note tied, and the note two back in
// the state is the one struck before the note before (SpeciesJudge::After), so that the melodic
// rules see the notes the voice sings and the downbeat rules see the downbeat before.

#include <cstdlib>

#include "engine/species/fourth_species_rules.h"
#include "engine/species/judge_fault.h"
#include "engine/species/melodic_motion.h"
#include "engine/species/species_judge.h"

namespace discant {

namespace {

// The memory's bits: how many bars broke the syncopation so far, and whether the last downbeat
// held its note tied.
constexpr std::uint32_t kBreaksMask = 0x3;
constexpr std::uint32_t kTiedBit = 0x4;

}  // namespace

bool SpeciesJudge::FourthMoves(const SlotState& state, int x, std::uint32_t& memory, void* sink,
                               FaultSink report) const {
    bool ok = true;
    const int s = state.slot, p1 = state.prev1, p2 = state.prev2;
    const int bar = layout_.Bar(s), beat = layout_.Beat(s);
    const int bars = problem_.cantus.length;
    const int c = Cantus(bar);
    memory = state.memory & ~kTiedBit;

    if (s == 0) {
        if (On(kS4OpeningRest)) SPECIES_FAULT(kS4OpeningRest, 0);
        return ok;
    }
    const int motion = bar >= 2 ? c - Cantus(bar - 1) : 0;
    if (beat == 2) {
        if (On(kS4PreparationConsonant) && !Consonant(bar, x))
            SPECIES_FAULT(kS4PreparationConsonant, 0);
        if (p1 == kRestSlot) return ok;
        SPECIES_FAULTS_FROM(LeapFaults(p2, p1, x, sink, report));
        // The suspension before is judged by where it goes.
        if (On(kS4SuspensionResolves) && !Consonant(bar, p1) && !(IsStep(x - p1) && x < p1))
            SPECIES_FAULT(kS4SuspensionResolves, 1);
        // A consonant tie between two fifths or octaves on the weak halves hides nothing.
        const int kind = PerfectKind(bar, x);
        if (On(kS4NoPreparationParallels) && (state.memory & kTiedBit) != 0 && bar >= 2 &&
            kind != 0 && Consonant(bar, p1) && PerfectKind(bar - 1, p1) == kind &&
            Sign(x - p1) != 0 && Sign(x - p1) == Sign(motion))
            SPECIES_FAULT(kS4NoPreparationParallels, 0);
        if (On(kS4Cadence) && bar == bars - 1) {
            const SpelledInterval leading = Against(bar, x);
            if (!((leading.simple == 6 && leading.quality == Quality::Major) ||
                  (leading.simple == 3 && leading.quality == Quality::Minor)))
                SPECIES_FAULT(kS4Cadence, 0);
        }
        return ok;
    }

    // A downbeat: held over the barline, or struck afresh where the syncopation breaks.
    if (p1 == kRestSlot) return ok;  // the opening rest switched off: the first downbeat
    const bool last = s == layout_.Last();
    const bool dissonant = !Consonant(bar, x);
    if (Tied(state, x)) {
        memory |= kTiedBit;
        if (dissonant) SPECIES_FAULTS_FROM(SuspensionFaults(bar, x, sink, report));
    } else {
        if (dissonant && On(kS4SuspensionPrepared)) SPECIES_FAULT(kS4SuspensionPrepared, 0);
        if (!last) {
            const std::uint32_t breaks = memory & kBreaksMask;
            if (!On(kS4BreakSyncopation)) SPECIES_FAULT(kS4BreakSyncopation, 0);
            if (On(kS4FewBreaks) && breaks >= kMostSyncopationBreaks)
                SPECIES_FAULT(kS4FewBreaks, 0);
            if (breaks < kBreaksMask) memory = (memory & ~kBreaksMask) | (breaks + 1);
        }
        SPECIES_FAULTS_FROM(LeapFaults(p2, p1, x, sink, report));
        SPECIES_FAULTS_FROM(BarlineFaults(bar, p1, x, sink, report));
    }
    // The downbeat before is two back: the weak half between struck it or held it.
    const int kind = PerfectKind(bar, x);
    if (On(kS4NoDownbeatParallels) && kind != 0 && p2 != kRestSlot &&
        PerfectKind(bar - 1, p2) == kind && Sign(x - p2) != 0 && Sign(x - p2) == Sign(motion)) {
        const bool leap = std::abs(p1 - p2) >= 5 || std::abs(x - p1) >= 5;
        if (!(leap && On(kS4DownbeatPerfectsAcrossLeap))) SPECIES_FAULT(kS4NoDownbeatParallels, 0);
    }
    if (On(kS4Cadence) && bars >= 3) {
        // Where the cantus holds its note into that bar, no tie can prepare a dissonance there.
        const bool held = Cantus(bars - 1) == Cantus(bars - 2);
        if (bar == bars - 1 && !dissonant && !held) SPECIES_FAULT(kS4Cadence, 0);
        if (last && !(IsStep(x - p1) && Sign(x - p1) == direction_ && kind == 8))
            SPECIES_FAULT(kS4Cadence, 0);
    }
    return ok;
}

std::uint32_t SpeciesJudge::FourthMemory(std::uint32_t memory) const {
    if (!On(kS4FewBreaks)) memory &= ~kBreaksMask;
    if (!On(kS4NoPreparationParallels)) memory &= ~kTiedBit;
    return memory;
}

bool SpeciesJudge::SuspensionFaults(int bar, int held, void* sink, FaultSink report) const {
    bool ok = true;
    if (!On(kS4SuspensionKinds)) return ok;
    const bool below = problem_.cantus.below;
    const SpelledInterval interval = Against(bar, held);
    const bool ninth = !below && interval.simple == 2 && interval.number >= 9;
    const bool fourthBelow = below && interval.simple == 4;
    if (ninth) {
        if (!On(kS4NineEight) || PerfectKind(bar - 1, held) == 8) SPECIES_FAULT(kS4NineEight, 0);
    } else if (fourthBelow) {
        if (!On(kS4FourFiveBelow)) SPECIES_FAULT(kS4FourFiveBelow, 0);
    } else if (below ? interval.simple != 2 : interval.simple != 7 && interval.simple != 4) {
        SPECIES_FAULT(kS4SuspensionKinds, 0);
    }
    return ok;
}

}  // namespace discant
