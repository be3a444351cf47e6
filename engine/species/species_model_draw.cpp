/*
 * Draws a line at random with a chance in proportion to its style weight. The pass works over
 * nodes, a judge's state together with what the style remembers: FollowersOf lists what the rules
 * admit after a state, and Next turns each choice into the following node and a factor.
 * TotalWeight sums the products of these factors over whole lines, Draw picks by them, and
 * WeightOf multiplies them along one given line.
 */
#include "engine/species/species_model_draw.h"

#include <vector>

#include "engine/species/fifth_species_rules.h"

namespace discant {

SpeciesModelDrawer::SpeciesModelDrawer(const SpeciesProblem& problem, const LineStyle& style)
    : counter_(problem),
      style_(style),
      slots_(counter_.Judge().Layout().Count()),
      pass_([this](const Node& n) { return n.state.slot >= slots_; }, KeyOf,
            [this](const Node& n, std::vector<WeightedPass<Node>::Step>& steps) {
                // The span points into followers_, so nothing in this loop may call FollowersOf:
                // its push_back could move the array.
                for (const Follower& f : FollowersOf(n.state)) {
                    double factor = 0.0;
                    const Node next = Next(n, f.x, f.after, factor);
                    steps.push_back({f.x, next, factor});
                }
            }) {}

std::span<const SpeciesModelDrawer::Follower> SpeciesModelDrawer::FollowersOf(
    const SlotState& state) {
    // Never the empty key: the slot is stored plus one.
    const WeightKey key{state.memory, static_cast<std::uint64_t>(state.slot + 1) |
                                          (static_cast<std::uint64_t>(state.prev1) << 8) |
                                          (static_cast<std::uint64_t>(state.prev2) << 16) |
                                          (std::uint64_t{state.melody} << 24)};
    Span span;
    if (const std::uint32_t* known = spanOf_.Find(key)) {
        span = spans_[*known];
    } else {
        span.begin = static_cast<std::uint32_t>(followers_.size());
        counter_.ForEachFollower(state, [&](int x, const SlotState& after) {
            followers_.push_back({x, after});
        });
        span.size = static_cast<std::uint32_t>(followers_.size()) - span.begin;
        // The index is taken before the push, so it is the place the span gets. A state with no
        // followers is stored too, with size 0, and is not judged again.
        spanOf_.Store(key, static_cast<std::uint32_t>(spans_.size()));
        spans_.push_back(span);
    }
    return std::span<const Follower>(followers_).subspan(span.begin, span.size);
}

// Never the empty key: the slot is stored plus one. The note before is the state's.
// The line's melodic memory (kMelodyBits) fits above the notes in either key.
static_assert(32 + kMelodyBits <= 64);
WeightKey SpeciesModelDrawer::KeyOf(const Node& n) {
    // Nodes that share a judge's state stay apart when n.memory or n.prev2 differs, as their later
    // factors may. Slot + 1 and the notes have eight bits each, so none may pass 255.
    return {std::uint64_t{n.state.memory} | (std::uint64_t{n.memory} << 32),
            static_cast<std::uint64_t>(n.state.slot + 1) |
                (static_cast<std::uint64_t>(n.state.prev1) << 8) |
                (static_cast<std::uint64_t>(n.state.prev2) << 16) |
                (static_cast<std::uint64_t>(n.prev2) << 24) |
                (std::uint64_t{n.state.melody} << 32)};
}

SpeciesModelDrawer::Node SpeciesModelDrawer::Next(const Node& n, int x, const SlotState& after,
                                                  double& factor) const {
    factor = 1.0;
    if (x == kRestSlot) return {after, kRestSlot, kRestSlot, n.memory};
    const SpeciesJudge& judge = counter_.Judge();
    const SlotLayout& layout = judge.Layout();
    const int slot = n.state.slot, bar = layout.Bar(slot);
    // Slot 0 does not count as a downbeat here, since Cantus(bar - 1) below needs a bar before it.
    const bool downbeat = layout.Beat(slot) == 1 && slot > 0;
    // Held notes sing nothing new: the move, the harmony and the climax wait for the next note.
    if (judge.Tied(n.state, x)) {
        factor = judge.Consonant(bar, x) ? style_.consonantTie : style_.suspension;
        return {after, n.prev1, n.prev2, n.memory};
    }
    if (x == kHoldSlot) {
        if (n.prev1 != kRestSlot) factor = downbeat ? style_.floridTie : style_.floridHeld;
        return {after, n.prev1, n.prev2, n.memory};
    }
    // A tie has already returned above, so a downbeat that gets here is struck afresh.
    if (judge.Problem().species == 4 && downbeat && slot != layout.Last() && n.prev1 != kRestSlot)
        factor = style_.syncopationBroken;
    StyleNote note;
    note.index = slot;
    note.count = slots_;
    if (downbeat) {
        note.cantus = judge.Cantus(bar);
        note.cantusBefore = judge.Cantus(bar - 1);
    } else if (judge.Problem().species == 4) {
        note.cantus = judge.Cantus(bar);  // the preparation, and the resolution of a suspension
    }
    StyleMemory memory = n.memory;
    int prev2 = n.prev2, prev1 = n.prev1;
    // An eighth pair is two notes, the second a step from the first, in one quarter.
    if (IsEighthPair(x)) {
        note.prev2 = prev2;
        note.prev1 = prev1;
        note.x = PairFirst(x);
        // Both notes are weighed at this slot, the second with the cantus set to 0. From a factor
        // of 1, eighthPair 0.5 and note weights 0.8 and 0.5 give 0.2.
        factor *= style_.eighthPair * NoteWeight(note, memory, style_);
        note.cantus = note.cantusBefore = 0;
        prev2 = prev1;
        prev1 = PairFirst(x);
    }
    note.prev2 = prev2;
    note.prev1 = prev1;
    note.x = SoundingPitch(x);
    factor *= NoteWeight(note, memory, style_);
    // After a pair prev1 is its first note, so StyleBefore follows the notes as sung, not slot by
    // slot.
    return {after, note.x, StyleBefore(prev1, note.x), memory};
}

double SpeciesModelDrawer::WeightOf(const SpeciesLine& line) {
    if (static_cast<int>(line.size()) != slots_) return 0.0;
    // These are the steps the pass takes, so this product over TotalWeight is the line's chance in
    // Draw.
    Node node = Start();
    double weight = 1.0;
    for (const int x : line) {
        const std::optional<SlotState> after = counter_.Follow(node.state, x);
        if (!after) return 0.0;
        double factor = 0.0;
        node = Next(node, x, *after, factor);
        weight *= factor;
    }
    return weight;
}

double SpeciesModelDrawer::TotalWeight() {
    return pass_.WeightFrom(Start());
}

SpeciesDraw SpeciesModelDrawer::Draw(RandomSource& random) {
    // The negated test also sends a NaN total to the counter's draw.
    if (!(TotalWeight() > 0.0)) return counter_.Draw(random);
    SpeciesDraw draw;
    draw.line = pass_.Draw(Start(), random);
    draw.complete = true;
    draw.filled = slots_;
    return draw;
}

}  // namespace discant
