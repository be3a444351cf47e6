// The first species' melodic rules (30-38) on a line of the later species. They read the notes
// the voice strikes: a note tied over the barline or held on is no new note, a rest is none, and
// an eighth pair strikes two. The two notes struck before are the state's (SpeciesJudge::After
// keeps them so in every species); what a rule needs of older notes it keeps in the melody's
// memory, which holds only the parts of the rules in force, so that lines differing in what no
// rule reads share their states.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/candidates.h"
#include "engine/rule_catalogue.h"
#include "engine/rule_tests.h"
#include "engine/species/melodic_motion.h"
#include "engine/species/species_judge.h"

namespace discant {

namespace {

constexpr int kTritone = 6;
constexpr int kTenth = 16;
constexpr int kMostLeapsInRow = 3;
constexpr int kSpans = kTenth + 1;

// The melody's memory, unpacked; every part is 0 before the first note. `balance` is the leaps
// less the other moves so far, kept in a signed byte: at most half the moves are leaps when it
// ends at 0 or below.
struct Melody {
    int repeats = 0;       // how many times running the last note was struck again (to 3)
    int leapsRunning = 0;  // to 3
    int balance = 0;
    int reach = 0;      // how far the line has come since it last turned (to a tritone and one)
    int direction = 0;  // 1 up, 2 down, 0 none yet
    bool back = false;  // the move into the last note went back to the note before it
    int range = 0;      // 0 before the first note; else 1 + lowest slot * kSpans + span

    explicit Melody(std::uint32_t m)
        : repeats(static_cast<int>(m & 3)),
          leapsRunning(static_cast<int>(m >> 2 & 3)),
          balance(static_cast<std::int8_t>(m >> 4 & 0xff)),
          reach(static_cast<int>(m >> 12 & 7)),
          direction(static_cast<int>(m >> 15 & 3)),
          back((m >> 17 & 1) != 0),
          range(static_cast<int>(m >> 18 & 0x3ff)) {}
    std::uint32_t Memory() const {
        return static_cast<std::uint32_t>(repeats | leapsRunning << 2 | (balance & 0xff) << 4 |
                                          reach << 12 | direction << 15 | (back ? 1 : 0) << 17 |
                                          range << 18);
    }
};
static_assert(18 + 10 <= kMelodyBits);

int Slot(int pitch) {
    return std::clamp(pitch - RND_MIN, 0, kCandidates - 1);
}

}  // namespace

SpeciesJudge::MelodyStep SpeciesJudge::Melody(const SlotState& state, int x) const {
    MelodyStep step;
    if (melodyRules_ == 0) return step;
    auto fault = [&step](int rule) {
        for (int i = 0; i < step.count; ++i)
            if (step.rules[static_cast<std::size_t>(i)] == rule) return;
        step.rules[static_cast<std::size_t>(step.count++)] = rule;
    };
    discant::Melody m(state.melody);
    const int slot = state.slot, bar = layout_.Bar(slot), beat = layout_.Beat(slot);
    const int bars = problem_.cantus.length;
    const bool last = slot == layout_.Last();

    int struck[2] = {kRestSlot, kRestSlot};
    int count = 0;
    if (IsEighthPair(x)) {
        struck[0] = PairFirst(x);
        struck[1] = PairSecond(x);
        count = 2;
    } else if (x != kRestSlot && x != kHoldSlot && !Tied(state, x)) {
        struck[0] = x;
        count = 1;
    }

    int p1 = state.prev1, p2 = state.prev2;
    for (int i = 0; i < count; ++i) {
        const int n = struck[i];
        if (p1 == kRestSlot) {
            if (Reads(36)) m.range = 1 + Slot(n) * kSpans;
        } else {
            const int move = n - p1, size = std::abs(move);
            const bool leap = size >= 3;
            if (Reads(32) || Reads(33)) {
                m.repeats = move == 0 ? std::min(m.repeats + 1, 3) : 0;
                if (Reads(32) && m.repeats >= 2) fault(32);
                if (Reads(33) && m.repeats >= 3) fault(33);
            }
            if (Reads(30) && p2 != kRestSlot && !catalogue_.outline(p2, p1, n)) fault(30);
            if (Reads(31)) {
                const int way = move > 0 ? 1 : move < 0 ? 2 : 0;
                if (way != 0 && m.direction != 0 && way != m.direction) {
                    if (m.reach == kTritone) fault(31);
                    m.reach = 0;  // the turn begins a new outline
                }
                if (way != 0) m.direction = way;
                m.reach = std::min(m.reach + size, kTritone + 1);
            }
            if (Reads(34)) {
                const bool back = p2 != kRestSlot && move != 0 && n == p2;
                if (back && m.back) fault(34);
                m.back = back;
            }
            if (Reads(35)) {
                m.leapsRunning = leap ? m.leapsRunning + 1 : 0;
                if (m.leapsRunning > kMostLeapsInRow) {
                    fault(35);
                    m.leapsRunning = 0;  // told once for the run
                }
                m.balance += leap ? 1 : -1;
            }
            if (Reads(36)) {
                const int low = (m.range - 1) / kSpans + RND_MIN;
                const int high = low + (m.range - 1) % kSpans;
                int lowest = std::min(low, n), highest = std::max(high, n);
                if (highest - lowest > kTenth) {
                    fault(36);
                    // The tenth moves to the new extreme: the checker names each one once.
                    if (n < low)
                        highest = lowest + kTenth;
                    else
                        lowest = highest - kTenth;
                }
                m.range = 1 + Slot(lowest) * kSpans + (highest - lowest);
            }
            const NoteFacts facts{problem_.cantus, spelling_, bar, n, p1, p2};
            // Across the barline, as the parallels are read (rule 47).
            if (Reads(37) && beat == 1 && i == 0 && slot > 0 && !catalogue_.contrary(facts))
                fault(37);
            if (Reads(38) && !catalogue_.leadsUp(facts)) {
                // The third species' cadence may leave the leading tone by the formula's third
                // down and come back to it by step (C#-A-B-C#-D).
                const bool formula = problem_.species == 3 && bar == bars - 1 && beat == 2 &&
                                     IsThird(move) && move < 0;
                if (!formula) fault(38);
            }
        }
        p2 = p1;
        p1 = n;
    }
    if (Reads(35)) {
        // More leaps than the moves that can still come: more than half of all will be leaps.
        const int after = movesAfter_[static_cast<std::size_t>(slot)];
        if ((count > 0 || last) && m.balance > after) {
            fault(35);
            m.balance = -after;  // told once: the checker does not count the rest again
        }
        // So many steps that no leaps to come can outweigh them: all such lines are one.
        m.balance = std::max(m.balance, -after);
        if (after < kMostLeapsInRow + 1 - m.leapsRunning) m.leapsRunning = 0;
    }
    // The last turn into the final outlines no tritone either.
    if (last && Reads(31) && m.reach == kTritone) fault(31);
    step.melody = m.Memory();
    return step;
}

}  // namespace discant
