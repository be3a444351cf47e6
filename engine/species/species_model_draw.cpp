#include "engine/species/species_model_draw.h"

#include <cassert>
#include <vector>

#include "engine/model_draw.h"

namespace discant {

SpeciesModelDrawer::SpeciesModelDrawer(const SpeciesProblem& problem, const LineStyle& style)
    : counter_(problem), style_(style), slots_(counter_.Judge().Layout().Count()) {}

// Never the empty key: the slot is stored plus one.
SpeciesModelDrawer::Key SpeciesModelDrawer::KeyOf(const Node& n) {
    return {std::uint64_t{n.state.memory} | (std::uint64_t{n.memory} << 32),
            static_cast<std::uint64_t>(n.state.slot + 1) |
                (static_cast<std::uint64_t>(n.prev1) << 8) |
                (static_cast<std::uint64_t>(n.prev2) << 16)};
}

SpeciesModelDrawer::Node SpeciesModelDrawer::Next(const Node& n, int x, const SlotState& after,
                                                  double& factor) const {
    factor = 1.0;
    if (x == kRestSlot) return {after, kRestSlot, kRestSlot, n.memory};
    const SpeciesJudge& judge = counter_.Judge();
    const SlotLayout& layout = judge.Layout();
    const int slot = n.state.slot;
    StyleNote note;
    note.prev2 = n.prev2;
    note.prev1 = n.prev1;
    note.x = x;
    if (layout.Beat(slot) == 1 && slot > 0) {
        note.cantus = judge.Cantus(layout.Bar(slot));
        note.cantusBefore = judge.Cantus(layout.Bar(slot - 1));
    }
    note.index = slot;
    note.count = slots_;
    StyleMemory memory = n.memory;
    factor = NoteWeight(note, memory, style_);
    return {after, x, n.prev1, memory};
}

double SpeciesModelDrawer::WeightFrom(const Node& n) {
    if (n.state.slot >= slots_) return 1.0;
    const Key key = KeyOf(n);
    if (const double* known = weights_.Find(key)) return *known;
    double total = 0.0;
    counter_.ForEachFollower(n.state, [&](int x, const SlotState& after) {
        double factor = 0.0;
        const Node next = Next(n, x, after, factor);
        total += factor * WeightFrom(next);
    });
    weights_.Store(key, total);
    return total;
}

double SpeciesModelDrawer::WeightOf(const SpeciesLine& line) {
    if (static_cast<int>(line.size()) != slots_) return 0.0;
    Node node{SpeciesCounter::Start(), kRestSlot, kRestSlot, 0};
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
    return WeightFrom({SpeciesCounter::Start(), kRestSlot, kRestSlot, 0});
}

// Exact as first species' model draw is (engine/model_draw.cpp): each slot's choice takes the
// follower's share of the very sum its state's weight was made of, so a line comes with
// probability its weight over the total. The weights of 60^57 lines stay inside a double's range.
SpeciesDraw SpeciesModelDrawer::Draw(RandomSource& random) {
    if (!(TotalWeight() > 0.0)) return counter_.Draw(random);
    Node node{SpeciesCounter::Start(), kRestSlot, kRestSlot, 0};
    SpeciesDraw draw;
    std::vector<std::pair<int, Node>> followers;
    std::vector<double> shares;
    while (node.state.slot < slots_) {
        followers.clear();
        shares.clear();
        counter_.ForEachFollower(node.state, [&](int x, const SlotState& after) {
            double factor = 0.0;
            followers.emplace_back(x, Next(node, x, after, factor));
            shares.push_back(factor * WeightFrom(followers.back().second));
        });
        const auto& chosen = followers[DrawShare(shares, random)];
        draw.line.push_back(chosen.first);
        node = chosen.second;
    }
    draw.complete = true;
    draw.filled = slots_;
    return draw;
}

}  // namespace discant
