/*
 * Judges one slot of a counterpoint line against the species rules, in two halves: what a note
 * breaks by itself and what it breaks after the notes before it. The constructor works out the
 * harmony of each bar and candidate first, then runs NoteFaults over it to build the masks of
 * admissible notes. MovesImpl judges the rules that look back, handing fourth and fifth species to
 * their own functions, and After then builds the next state from the memory it leaves. Without a
 * sink the first fault ends the judging; with one, faults are told until the sink refuses more.
 */
#include "engine/species/species_judge.h"

#include <cstdlib>

#include "engine/species/judge_fault.h"
#include "engine/species/melodic_motion.h"
#include "model/key_mode.h"

namespace discant {

namespace {

// A negative pc matches nothing, so an exception that has no pitch class to offer simply never
// applies.
bool Pc(int pitch, int pc) {
    return pitch > kNoNote && pc >= 0 && pitch % 12 == pc;
}

// An octave and a fifth: 12 + 7 semitones.
constexpr int kWithinTwelfth = 19;
constexpr int kCrossingOffBeat = 4;
// The memory's bytes: the last downbeat's perfect interval (third species, strict reading) and the
// leap of the cadence formula.
constexpr int kIntervalBias = 64;
// The biases let a downward distance sit in an unsigned byte and keep 0 free to mean "none": a
// leap of -4 is stored as 12, one of +4 as 20.
constexpr int kLeapBias = 16;
constexpr std::uint32_t kDownbeatByte = 0xff;
constexpr std::uint32_t kFormulaShift = 8;

}  // namespace

SpeciesJudge::SpeciesJudge(const SpeciesProblem& problem)
    : problem_(problem), layout_(problem), spelling_(SpellingOf(problem.cantus)) {
    const int bars = problem.cantus.length;
    // The line closes against the cantus: 64 falling to 62 gives +1, a step up. A repeated last
    // note gives 0, which no step can match.
    if (bars >= 2) direction_ = -Sign(Cantus(bars) - Cantus(bars - 1));
    for (int bar = 1; bar <= bars && bar < kPositions; ++bar) {
        for (int x = RND_MIN; x < RND_MAX; ++x) {
            const SpelledInterval interval = IntervalBetween(spelling_, Cantus(bar), x);
            int kind = 0;
            // Packed as the consonance bit plus the kind shifted by one: an octave is 1 + 16 = 17,
            // a fifth 1 + 10 = 11, a consonant third 1.
            if (interval.IsPerfectConsonance()) kind = interval.SimpleNumber() == 5 ? 5 : 8;
            harmony_[static_cast<std::size_t>(bar)][static_cast<std::size_t>(x - RND_MIN)] =
                static_cast<std::uint8_t>((interval.IsConsonance() ? 1 : 0) | kind << 1);
        }
    }
    // With no sink NoteFaults returns at its first fault and never calls the null report. It reads
    // harmony_, so the loop above must have run.
    auto mask = [&](int slot, bool afterRest) {
        CandidateMask m = 0;
        for (int x = RND_MIN; x < RND_MAX; ++x)
            if (NoteFaults(slot, x, afterRest, nullptr, nullptr)) m |= CandidateBit(x);
        return m;
    };
    for (int slot = 0; slot < layout_.Count(); ++slot)
        notes_[static_cast<std::size_t>(slot)] = mask(slot, false);
    // After an opening rest the note at slot 1 is the first one sung, so it must also pass the
    // rule for the beginning.
    if (layout_.Count() > 1) afterRest_ = mask(1, true);
    if (problem.species == 5) {
        florid_.resize(static_cast<std::size_t>(layout_.Count()));
        // Slot 0 stays empty: there is no note before it to hold.
        for (int slot = 1; slot < layout_.Count(); ++slot) {
            auto& contents = florid_[static_cast<std::size_t>(slot)];
            contents.push_back(kHoldSlot);
            if (layout_.Beat(slot) % 2 != 0 || slot == layout_.Last()) continue;
            const CandidateMask notes = notes_[static_cast<std::size_t>(slot)];
            for (int a = RND_MIN; a < RND_MAX; ++a) {
                if ((notes & CandidateBit(a)) == 0) continue;
                // The second eighth lies a semitone or a tone away. IsCandidate must be asked
                // before CandidateBit, since b can fall up to two semitones outside the range.
                for (int b : {a - 2, a - 1, a + 1, a + 2})
                    if (IsCandidate(b) && (notes & CandidateBit(b)) != 0)
                        contents.push_back(EighthPair(a, b));
            }
        }
    }
    for (int rule = kFirstMelodicRule; rule <= kLastMelodicRule; ++rule)
        if (On(rule) && Governs(*FindSpeciesRule(rule), problem.species))
            melodyRules_ |= 1u << (rule - kFirstMelodicRule);
    // The raised notes are Minor's: in the other modes rule 38 has nothing to read.
    if (problem.cantus.keyModeNumber != kMinor) melodyRules_ &= ~(1u << (38 - kFirstMelodicRule));
    catalogue_.outline = FindRule(Rulebook::Textbook, 30)->triple;
    catalogue_.contrary = FindRule(Rulebook::Textbook, 37)->note;
    catalogue_.leadsUp = FindRule(Rulebook::Textbook, 38)->note;
    // Counted from the end: the last slot keeps 0 and the one before it gets 1. In fifth species,
    // if that next-to-last slot is an even beat, the slot before it gets 1 + 2 = 3.
    for (int slot = layout_.Last() - 1, moves = 0; slot >= 0; --slot) {
        const int next = slot + 1;
        const bool pair =
            problem.species == 5 && layout_.Beat(next) % 2 == 0 && next != layout_.Last();
        moves += pair ? 2 : 1;
        movesAfter_[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(moves);
    }
    if (On(kSpNoAugmentedLeaps)) {
        for (int a = RND_MIN; a < RND_MAX; ++a) {
            for (int b = RND_MIN; b < RND_MAX; ++b) {
                const Quality q = IntervalBetween(spelling_, a, b).quality;
                if (q == Quality::Augmented || q == Quality::Diminished)
                    skewed_[static_cast<std::size_t>(a - RND_MIN)] |= CandidateBit(b);
            }
        }
    }
}

// Pitches outside the candidate range are spelled afresh. For candidates the answer comes from
// skewed_, which is filled only while kSpNoAugmentedLeaps is on, so ask that switch first, as
// LeapFaults does.
bool SpeciesJudge::AugmentedOrDiminished(int from, int to) const {
    if (!IsCandidate(from) || !IsCandidate(to)) {
        const Quality q = IntervalBetween(spelling_, from, to).quality;
        return q == Quality::Augmented || q == Quality::Diminished;
    }
    return (skewed_[static_cast<std::size_t>(from - RND_MIN)] & CandidateBit(to)) != 0;
}

SpelledInterval SpeciesJudge::Against(int bar, int pitch) const {
    return IntervalBetween(spelling_, Cantus(bar), pitch);
}

bool SpeciesJudge::Consonant(int bar, int pitch) const {
    if (!IsCandidate(pitch)) return Against(bar, pitch).IsConsonance();
    return (harmony_[static_cast<std::size_t>(bar)][static_cast<std::size_t>(pitch - RND_MIN)] &
            1) != 0;
}

// Undoes the packing of harmony_: 17 >> 1 is 8, 11 >> 1 is 5, and an imperfect consonance, 1 >> 1,
// is 0.
int SpeciesJudge::PerfectKind(int bar, int pitch) const {
    if (!IsCandidate(pitch)) {
        const SpelledInterval interval = Against(bar, pitch);
        if (!interval.IsPerfectConsonance()) return 0;
        return interval.SimpleNumber() == 5 ? 5 : 8;
    }
    return harmony_[static_cast<std::size_t>(bar)][static_cast<std::size_t>(pitch - RND_MIN)] >> 1;
}

// Nothing here may depend on the notes before, because the constructor stores the answers per slot
// and Moves relies on those masks instead of asking again.
bool SpeciesJudge::NoteFaults(int slot, int x, bool afterRest, void* sink, FaultSink report) const {
    bool ok = true;
    const int bar = layout_.Bar(slot), beat = layout_.Beat(slot);
    const int c = Cantus(bar);
    const bool below = problem_.cantus.below;
    // Off the beat the line may cross the cantus by a third at most, as Fux's does.
    const int beyond = beat == 1 ? 0 : kCrossingOffBeat;
    // Above a cantus note of 62 the downbeat may lie from 62 to 81 and other beats from 58 to 81;
    // below it, from 43 to 62, or to 66 off the beat.
    if (On(kSpStayOnSide) && !(below ? x <= c + beyond && c - x <= kWithinTwelfth
                                     : x >= c - beyond && x - c <= kWithinTwelfth))
        SPECIES_FAULT(kSpStayOnSide, 0);
    // The next-to-last bar raises the leading tone, and the sixth below it that leads up to it;
    // Phrygian needs neither.
    const bool cadenceBar = bar == problem_.cantus.length - 1 && !spelling_.phrygian;
    // Adding 10 modulo 12 goes a whole tone below the leading tone: for pitch class 1 it admits 11
    // as well.
    if (On(kSpStayInMode) && !spelling_.InScale(x) && !Pc(x, spelling_.fictaPc) &&
        !(cadenceBar &&
          (Pc(x, spelling_.leadingTonePc) || Pc(x, (spelling_.leadingTonePc + 10) % 12))))
        SPECIES_FAULT(kSpStayInMode, 0);
    // Fourth species may suspend a dissonance over the barline; its own rules judge that.
    if (On(kSpDownbeatConsonant) && beat == 1 && problem_.species <= 3 && !Consonant(bar, x))
        SPECIES_FAULT(kSpDownbeatConsonant, 0);
    if (On(kSpBeginPerfect) && (slot == 0 || afterRest)) {
        const int kind = PerfectKind(bar, x);
        // Below the cantus only a unison or octave may begin; above it a fifth may too.
        if (below ? kind != 8 : kind == 0) SPECIES_FAULT(kSpBeginPerfect, 0);
    }
    if (On(kSpEndOnOctave) && slot == layout_.Last() && PerfectKind(bar, x) != 8)
        SPECIES_FAULT(kSpEndOnOctave, 0);
    if (On(kSpNoDownbeatUnison) && beat == 1 && slot != 0 && slot != layout_.Last() && x == c)
        SPECIES_FAULT(kSpNoDownbeatUnison, 0);
    return ok;
}

bool SpeciesJudge::MovesImpl(const SlotState& state, int x, std::uint32_t& memory, void* sink,
                             FaultSink report) const {
    bool ok = true;
    const int s = state.slot, p1 = state.prev1, p2 = state.prev2;
    const int bar = layout_.Bar(s), beat = layout_.Beat(s);
    const int bars = problem_.cantus.length;
    const int c = Cantus(bar);
    const bool third = problem_.species == 3;
    memory = state.memory;
    const int kindNow = PerfectKind(bar, x);

    if (problem_.species == 4) {
        ok = FourthMoves(state, x, memory, sink, report);
        // Bits that no active rule reads are cleared, so memories that differ only in them become
        // equal.
        memory = FourthMemory(memory);
        return ok;
    }
    if (problem_.species == 5) return FifthMoves(state, x, memory, sink, report);

    if (s >= 1 && p1 != kRestSlot) {
        const int step = x - p1, size = std::abs(step);
        SPECIES_FAULTS_FROM(LeapFaults(s >= 2 ? p2 : kRestSlot, p1, x, sink, report));
        // Zero means that no move led into the note before: it was the first, followed the rest or
        // repeated its predecessor.
        const int lead = p2 != kRestSlot && s >= 2 ? p1 - p2 : 0;
        // The dissonance before is judged by how it is left.
        if (On(kSpWeakDissonancePasses) && WeakDissonance(s - 1, p1)) {
            const bool stepIn = lead != 0 && IsStep(lead);
            // Passing goes on the same way, as 62 64 65; a neighbour returns, as 64 65 64; a
            // cambiata steps down and then falls a third, as 74 72 69.
            const bool passing = stepIn && IsStep(step) && Sign(step) == Sign(lead);
            const bool neighbour = On(kSpNeighbourNotes) && stepIn && x == p2;
            const bool fourth = third && On(kSpCambiata) && layout_.Beat(s - 1) == 2;
            const bool cambiata = fourth && stepIn && lead < 0 && IsThird(step) && step < 0;
            // The cadence formula, with direction_ at +1, falls a third and turns back by step: 71
            // 67 69.
            const bool formula = fourth && layout_.Bar(s - 1) == bars - 1 && lead != 0 &&
                                 IsThird(lead) && Sign(lead) == -direction_ && IsStep(step) &&
                                 Sign(step) == direction_;
            if (!passing && !neighbour && !cambiata && !formula)
                SPECIES_FAULT(kSpWeakDissonancePasses, 1);
        }
        // A cambiata's leap is followed by a step up.
        if (third && On(kSpWeakDissonancePasses) && On(kSpCambiata) && s >= 2 &&
            layout_.Beat(s - 2) == 2 && WeakDissonance(s - 2, p2) && lead < 0 && IsThird(lead) &&
            !(IsStep(step) && step > 0))
            SPECIES_FAULT(kSpCambiata, 2);
        if (beat == 1) {
            const int motion = c - Cantus(bar - 1);
            SPECIES_FAULTS_FROM(BarlineFaults(bar, p1, x, sink, report));
            if (!third && lead != 0 && kindNow != 0 && PerfectKind(bar - 1, p2) == kindNow &&
                Sign(x - p2) != 0 && Sign(x - p2) == Sign(motion)) {
                // The narrower rule is read only when the broad one is off, and it forgives the
                // pair if either move spans 5 semitones or more.
                if (On(kSpNoDownbeatParallels))
                    SPECIES_FAULT(kSpNoDownbeatParallels, 0);
                else if (On(kSpNoSteppedDownbeatParallels) && std::abs(lead) < 5 && size < 5)
                    SPECIES_FAULT(kSpNoSteppedDownbeatParallels, 0);
            }
        }
    }
    if (third && beat == 1 && On(kSpNoDownbeatParallels)) {
        const int code = static_cast<int>(memory & kDownbeatByte);
        // In third species the downbeat before is four slots back, beyond prev1 and prev2, so it
        // travels in memory as its distance from the cantus: 69 over 62 is stored as 71. A code of
        // 0 also keeps the first bar from looking at a bar before it.
        if (code != 0 && kindNow != 0) {
            const int before = Cantus(bar - 1) + code - kIntervalBias;
            if (PerfectKind(bar - 1, before) == kindNow && Sign(x - before) != 0 &&
                Sign(x - before) == Sign(c - Cantus(bar - 1)))
                SPECIES_FAULT(kSpNoDownbeatParallels, 0);
        }
        // Rewritten on each downbeat, with 0 for an imperfect one, so that an older interval
        // cannot linger.
        memory = (memory & ~kDownbeatByte) |
                 static_cast<std::uint32_t>(kindNow != 0 ? x - c + kIntervalBias : 0);
    }
    if (On(kSpCadence) && bars >= 2) {
        const int d = direction_;
        auto stepOn = [d](int from, int to) { return IsStep(to - from) && Sign(to - from) == d; };
        if (third && bar == bars - 1 && beat >= 2) {
            const std::uint32_t leap = memory >> kFormulaShift & 0xff;
            bool shaped = p1 != kRestSlot && stepOn(p1, x);
            // The second quarter may leap a third away from the final's direction instead of
            // stepping; the leap is kept for the fourth quarter's test.
            if (beat == 2 && p1 != kRestSlot && d != 0 && IsThird(p1 - x) && Sign(p1 - x) == d) {
                shaped = true;
                memory |= static_cast<std::uint32_t>(p1 - x + kLeapBias) << kFormulaShift;
            }
            // After the leap the fourth quarter must return to the bar's first note: in 71 67 69
            // 71 the stored 4 equals 71 - 67.
            if (beat == 4 && leap != 0 && x - p2 != static_cast<int>(leap) - kLeapBias)
                shaped = false;
            if (!shaped) SPECIES_FAULT(kSpCadence, 0);
        }
        if (s == layout_.Last()) {
            memory &= ~(std::uint32_t{0xff} << kFormulaShift);
            const int q = Cantus(bars - 1);
            // Both voices must step: cantus 64 to 62 under 73 to 74 widens a major sixth to an
            // octave.
            bool closes = p1 != kRestSlot && stepOn(p1, x) && IsStep(c - q) && kindNow == 8;
            if (closes) {
                const SpelledInterval before = IntervalBetween(spelling_, q, p1);
                closes = (before.SimpleNumber() == 6 && before.quality == Quality::Major) ||
                         (before.SimpleNumber() == 3 && before.quality == Quality::Minor);
            }
            if (!closes) SPECIES_FAULT(kSpCadence, 0);
        }
    }
    return ok;
}

bool SpeciesJudge::LeapFaults(int before, int from, int x, void* sink, FaultSink report) const {
    bool ok = true;
    const int step = x - from, size = std::abs(step);
    if (On(kSpNoRepeatedNote) && step == 0) SPECIES_FAULT(kSpNoRepeatedNote, 0);
    if (On(kSpNoAugmentedLeaps) && step != 0 && AugmentedOrDiminished(from, x))
        SPECIES_FAULT(kSpNoAugmentedLeaps, 0);
    if (On(kSpNoWideLeaps) && (size == 10 || size == 11 || size > 12))
        SPECIES_FAULT(kSpNoWideLeaps, 0);
    const int lead = before != kRestSlot ? from - before : 0;
    if (lead != 0) {
        // A leap beyond 7 semitones must turn back by a smaller move: after 60 68, 67 passes,
        // while 60, as wide as the leap, or a repeated 68 fails.
        if (On(kSpRecoverLeaps) && std::abs(lead) > 7 &&
            !(Sign(step) == -Sign(lead) && size < std::abs(lead)))
            SPECIES_FAULT(kSpRecoverLeaps, 0);
        // Two leaps one way may fill an octave but not pass it: 60 67 72 stands, 60 67 74 spans
        // 14.
        if (On(kSpTwoLeapsInOctave) && std::abs(lead) >= 3 && size >= 3 &&
            Sign(lead) == Sign(step) && std::abs(x - before) > 12)
            SPECIES_FAULT(kSpTwoLeapsInOctave, 0);
    }
    return ok;
}

bool SpeciesJudge::BarlineFaults(int bar, int from, int x, void* sink, FaultSink report) const {
    bool ok = true;
    const int step = x - from, motion = Cantus(bar) - Cantus(bar - 1);
    const int kind = PerfectKind(bar, x);
    if (Sign(step) != 0 && Sign(step) == Sign(motion) && kind != 0) {
        if (PerfectKind(bar - 1, from) == kind) {
            if (On(kSpNoParallelAcrossBar)) SPECIES_FAULT(kSpNoParallelAcrossBar, 0);
        } else if (On(kSpNoHiddenPerfect)) {
            SPECIES_FAULT(kSpNoHiddenPerfect, 0);
        }
    }
    return ok;
}

SlotState SpeciesJudge::After(const SlotState& state, int x, std::uint32_t memory) const {
    const std::uint32_t melody = Melody(state, x).melody;
    if (x == kHoldSlot) return SlotState{state.slot + 1, state.prev1, state.prev2, memory, melody};
    if (IsEighthPair(x))
        return SlotState{state.slot + 1, PairSecond(x), PairFirst(x), memory, melody};
    // A tie keeps prev2: after 69 67 with 67 held, the state is still 67 and 69, so LeapFaults
    // measures the next move against a real one.
    const int before = Tied(state, x) ? state.prev2 : state.prev1;
    return SlotState{state.slot + 1, x, before, memory, melody};
}

}  // namespace discant
