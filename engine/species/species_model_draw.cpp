#include "engine/species/species_model_draw.h"

#include <vector>

#include "engine/line_draw.h"

namespace discant {

SpeciesModelDrawer::SpeciesModelDrawer(const SpeciesProblem& problem, const LineStyle& style)
    : counter_(problem),
      style_(style),
      slots_(counter_.Judge().Layout().Count()),
      pass_([this](const Node& n) { return n.state.slot >= slots_; }, KeyOf,
            [this](const Node& n, std::vector<WeightedPass<Node>::Step>& steps) {
                counter_.ForEachFollower(n.state, [&](int x, const SlotState& after) {
                    double factor = 0.0;
                    const Node next = Next(n, x, after, factor);
                    steps.push_back({x, next, factor});
                });
            }) {}

// Never the empty key: the slot is stored plus one.
WeightKey SpeciesModelDrawer::KeyOf(const Node& n) {
    return {
        std::uint64_t{n.state.memory} | (std::uint64_t{n.memory} << 32),
        static_cast<std::uint64_t>(n.state.slot + 1) | (static_cast<std::uint64_t>(n.prev1) << 8) |
            (static_cast<std::uint64_t>(n.prev2) << 16) | (std::uint64_t{n.state.melody} << 24)};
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

double SpeciesModelDrawer::WeightOf(const SpeciesLine& line) {
    if (static_cast<int>(line.size()) != slots_) return 0.0;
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
    if (!ModelDrawFor(counter_.Judge().Problem().species) || !(TotalWeight() > 0.0))
        return counter_.Draw(random);
    SpeciesDraw draw;
    draw.line = pass_.Draw(Start(), random);
    draw.complete = true;
    draw.filled = slots_;
    return draw;
}

}  // namespace discant
