/*
 * Counts, measures and draws the lines that the judge's rules admit, through a memoised walk over
 * slot states. ForEachNext is the one source of followers: it takes a slot's candidates from the
 * judge and yields each admitted one with the state after it. Pass recurses through it to the last
 * slot and keeps one value per state, a count or a reach depending on the sum type. Draw then
 * walks forward, choosing among followers by those values. The tables live as long as the counter,
 * so later calls reuse them.
 */
#include "engine/species/species_search.h"

#include <bit>
#include <cassert>
#include <cstdlib>
#include <vector>

#include "engine/species/fourth_species_rules.h"

namespace discant {

namespace {

// The rest takes code 0 and pitches start at 1, so a rest and the lowest pitch never share a key.
std::uint64_t PitchSlot(int pitch) {
    return pitch == kRestSlot ? 0 : static_cast<std::uint64_t>(pitch - RND_MIN + 1);
}

}  // namespace

struct SpeciesCounter::CountSum {
    using Value = WideCount;
    static Value Leaf() { return 1; }
    static Value Add(Value sum, const Value& next) { return sum += next; }
    // The pointer goes into a vector that Store may reallocate, so the value must be copied before
    // anything else is stored.
    static const Value* Find(const SpeciesCounter& c, const Key& key) {
        const std::uint32_t* at = c.counts_.Find(key);
        return at ? &c.countValues_[*at] : nullptr;
    }
    static void Store(SpeciesCounter& c, const Key& key, const Value& value) {
        // The index is the size before the push, so the key has to be stored first.
        c.counts_.Store(key, static_cast<std::uint32_t>(c.countValues_.size()));
        c.countValues_.push_back(value);
    }
};

struct SpeciesCounter::ReachSum {
    using Value = std::int8_t;
    static Value Leaf() { return 0; }
    // Filling one more slot adds one to what the follower reaches: followers reaching 0 and 3 more
    // slots give 4. A state without followers keeps 0.
    static Value Add(Value best, Value next) {
        return std::max(best, static_cast<Value>(next + 1));
    }
    static const Value* Find(const SpeciesCounter& c, const Key& key) { return c.reach_.Find(key); }
    static void Store(SpeciesCounter& c, const Key& key, Value value) {
        c.reach_.Store(key, value);
    }
};

// slots_ is computed from judge_, so judge_ must stay declared before it.
SpeciesCounter::SpeciesCounter(const SpeciesProblem& problem)
    : judge_(problem), slots_(judge_.Layout().Count()) {
    for (int rule : {int{kSpRecoverLeaps}, int{kSpTwoLeapsInOctave}, int{kS4NoDownbeatParallels}})
        keepStruck_ = keepStruck_ || judge_.On(rule);
    for (int rule : {kSpWeakDissonancePasses, kSpCambiata, kSpNoSteppedDownbeatParallels,
                     kSpNoDownbeatParallels, kSpCadence, kSpRecoverLeaps, kSpTwoLeapsInOctave,
                     kSpNeighbourNotes})
        keepPrev2_ = keepPrev2_ || judge_.On(rule);
    // Two leaps' outline reads the note before a leap; the swinging line every note two back.
    keepStruck_ = keepStruck_ || judge_.Reads(30) || judge_.Reads(34);
    keepPrev2_ = keepPrev2_ || judge_.Reads(30);
    keepAlways_ = judge_.Reads(34);
}

// Never 0, the empty mark: the slot is stored plus one.
SpeciesCounter::Key::Key(const SlotState& s)
    : bits((std::uint64_t{s.melody} << (20 + kSlotMemoryBits)) | (std::uint64_t{s.memory} << 20) |
           (PitchSlot(s.prev2) << 13) | (PitchSlot(s.prev1) << 6) |
           static_cast<std::uint64_t>(s.slot + 1)) {
    static_assert(20 + kSlotMemoryBits + kMelodyBits <= 64);
    assert(s.memory >> kSlotMemoryBits == 0 && s.melody >> kMelodyBits == 0);
}

// Whether a rule may still read the note before x once x is written: where x is a dissonance or
// a leap, where that note was a dissonance (a cambiata's), before a second-species downbeat, and
// in the cadence. Elsewhere states that differ only in it are one.
bool SpeciesCounter::ReadLater(const SlotState& s, int x) const {
    // Fourth species reads the note struck before the note before at every slot, while a rule
    // in force reads it at all.
    if (judge_.Problem().species == 4) return keepStruck_;
    if (keepAlways_) return true;
    // Fifth species reads it after a leap and at a weak dissonance; a held note keeps its own.
    if (judge_.Problem().species == 5) {
        if (!keepPrev2_) return false;
        if (x == kHoldSlot) return true;
        if (IsEighthPair(x)) return !judge_.On(kS5EighthPairs);
        if (s.prev1 == kRestSlot) return false;
        return std::abs(x - s.prev1) >= 3 || judge_.WeakDissonance(s.slot, x);
    }
    // A note after the opening rest has no note before it to remember.
    if (!keepPrev2_ || s.prev1 == kRestSlot) return false;
    if (std::abs(x - s.prev1) >= 3 || judge_.WeakDissonance(s.slot, x)) return true;
    if (s.slot >= 1 && judge_.WeakDissonance(s.slot - 1, s.prev1)) return true;
    const SlotLayout& layout = judge_.Layout();
    const int next = s.slot + 1;
    if (next >= slots_) return false;
    if (layout.species == 2 && layout.Beat(next) == 1) return true;
    // True once the slot after x lies in the last two bars. With five bars of third species that
    // starts at slot 12 (12 / 4 + 1 = bar 4), so from x in slot 11 on.
    return layout.Bar(next) >= layout.bars - 1;
}

template <typename Visit>
void SpeciesCounter::ForEachNext(const SlotState& s, Visit visit) const {
    if (judge_.RestAllowed(s.slot))
        visit(kRestSlot, SlotState{s.slot + 1, kRestSlot, kRestSlot, s.memory});
    if (judge_.Problem().species == 5) {
        // Most eighth pairs do not step from the note before: skip them unjudged.
        const bool byStep = judge_.On(kS5EighthPairs) && s.prev1 != kRestSlot;
        for (int x : judge_.FloridContents(s.slot)) {
            // With the note before at 62, a pair beginning on 65 is three semitones off and is
            // dropped here.
            if (byStep && IsEighthPair(x) && std::abs(PairFirst(x) - s.prev1) > 2) continue;
            std::uint32_t memory = 0;
            if (judge_.Judge(s, x, memory, [](SlotFault) { return false; }))
                visit(x, judge_.After(s, x, memory));
        }
    }
    const bool afterRest = s.slot == 1 && s.prev1 == kRestSlot;
    // Bit i stands for RND_MIN + i; clearing the lowest set bit each round visits the pitches in
    // rising order.
    for (CandidateMask m = judge_.NoteMask(s.slot, afterRest); m != 0; m &= m - 1) {
        const int x = RND_MIN + std::countr_zero(m);
        std::uint32_t memory = 0;
        if (!judge_.Moves(s, x, memory)) continue;
        SlotState next = judge_.After(s, x, memory);
        // Forgetting the note here, before the state is passed on, gives states that differ only
        // in it the same key, so their futures are counted once.
        if (!ReadLater(s, x)) next.prev2 = kRestSlot;
        visit(x, next);
    }
}

// Goes through ForEachNext instead of judging x alone, so the state returned has forgotten the
// same notes as those in the tables.
std::optional<SlotState> SpeciesCounter::Follow(const SlotState& s, int x) const {
    std::optional<SlotState> found;
    ForEachNext(s, [&](int y, const SlotState& next) {
        if (y == x) found = next;
    });
    return found;
}

void SpeciesCounter::ForEachFollower(
    const SlotState& state, const std::function<void(int, const SlotState&)>& visit) const {
    ForEachNext(state, visit);
}

template <typename Sum>
typename Sum::Value SpeciesCounter::Pass(const SlotState& s) {
    if (s.slot >= slots_) return Sum::Leaf();
    const Key key(s);
    if (const auto* known = Sum::Find(*this, key)) return *known;
    // Counts misses in either table, so a state met by both the count and the reach pass counts
    // twice.
    ++statesMet_;
    typename Sum::Value total{};
    ForEachNext(s, [&](int, const SlotState& next) { total = Sum::Add(total, Pass<Sum>(next)); });
    // Dead ends are stored too, with value 0, so they are not walked again.
    Sum::Store(*this, key, total);
    return total;
}

WideCount SpeciesCounter::LinesFrom(const SlotState& state) {
    return Pass<CountSum>(state);
}

WideCount SpeciesCounter::Lines() {
    return Pass<CountSum>(Start());
}

int SpeciesCounter::Reach() {
    return Pass<ReachSum>(Start());
}

SpeciesDraw SpeciesCounter::Draw(RandomSource& random) {
    SpeciesDraw draw;
    SlotState state = Start();
    const WideCount total = Lines();
    if (!total.IsZero()) {
        WideCount r = WideCount::Below(total, random);
        while (state.slot < slots_) {
            bool chosen = false;
            // The callback overwrites state while the walk is still reading its argument, hence
            // the copy.
            const SlotState current = state;
            ForEachNext(current, [&](int x, const SlotState& next) {
                if (chosen) return;
                const WideCount ways = Pass<CountSum>(next);
                // r is an index among the lines still open. With followers of 3, 0 and 5 lines and
                // r = 4, the first leaves r = 1, the second is passed over and the third is taken,
                // r = 1 now being the index among its 5 lines.
                if (r < ways) {
                    draw.line.push_back(x);
                    state = next;
                    chosen = true;
                } else {
                    r -= ways;
                }
            });
            assert(chosen);
        }
        draw.complete = true;
        draw.filled = slots_;
        return draw;
    }
    // No complete line exists here, so the target falls short of slots_; it may be 0, which leaves
    // the line empty.
    const int target = Reach();
    draw.filled = target;
    while (state.slot < target) {
        // The slots a follower must still be able to fill: with target 5 at slot 2, x fills slot 2
        // and 2 more must follow.
        const int needAfter = target - state.slot - 1;
        std::vector<std::pair<int, SlotState>> open;
        ForEachNext(state, [&](int x, const SlotState& next) {
            if (Pass<ReachSum>(next) >= needAfter) open.emplace_back(x, next);
        });
        assert(!open.empty());
        // Each open note has the same chance, however many prefixes continue from it.
        const auto pick =
            static_cast<std::size_t>(WideCount::Below(WideCount(open.size()), random).Low());
        draw.line.push_back(open[pick].first);
        state = open[pick].second;
    }
    return draw;
}

}  // namespace discant
