/*
 * Draws a first-species soprano with probability proportional to its style weight. The counter
 * supplies the notes the rules allow after each state, Next attaches a style factor to each, and
 * the weighted pass sums and draws over the resulting nodes. WeightOf walks a given line through
 * the same Next, so its result divided by TotalWeight is that line's chance.
 */
#include "engine/model_draw.h"

#include <vector>

namespace discant {

ModelLineDrawer::ModelLineDrawer(const SearchProblem& problem, const LineStyle& style)
    : counter_(problem),
      problem_(problem),
      style_(style),
      pass_([this](const Node& n) { return n.state.b > problem_.length; }, KeyOf,
            [this](const Node& n, std::vector<WeightedPass<Node>::Step>& steps) {
                counter_.ForEachFollower(n.state, [&](int x, const LineCounter::State& after) {
                    double factor = 0.0;
                    const Node next = Next(n, x, after, factor);
                    steps.push_back({x, next, factor});
                });
            }) {}

// Never the empty key: b >= 1.
WeightKey ModelLineDrawer::KeyOf(const Node& n) {
    // The packed fields must not overlap: the bar has 5 bits, so it must stay below 32, each note
    // has 7, and the style memory starts at bit 19.
    return {n.state.memory, static_cast<std::uint64_t>(n.state.b) |
                                (static_cast<std::uint64_t>(n.prev1) << 5) |
                                (static_cast<std::uint64_t>(n.prev2) << 12) |
                                (static_cast<std::uint64_t>(n.memory) << 19)};
}

ModelLineDrawer::Node ModelLineDrawer::Next(const Node& n, int x, const LineCounter::State& after,
                                            double& factor) const {
    const int b = n.state.b;
    StyleNote note;
    note.prev2 = n.prev2;
    note.prev1 = n.prev1;
    note.x = x;
    note.cantus = problem_.cantus[static_cast<std::size_t>(b)];
    note.cantusBefore = b > 1 ? problem_.cantus[static_cast<std::size_t>(b - 1)] : 0;
    note.index = b - 1;
    note.count = problem_.length;
    // Works on a copy, which NoteWeight advances past x; the node passed in stays as it was, so
    // its other followers start from the same memory.
    StyleMemory memory = n.memory;
    factor = NoteWeight(note, memory, style_);
    return {after, x, n.prev1, memory};
}

double ModelLineDrawer::WeightOf(std::span<const std::int16_t> soprano) {
    if (static_cast<int>(soprano.size()) != problem_.length) return 0.0;
    Node node = Start();
    double weight = 1.0;
    for (const int x : soprano) {
        const std::optional<LineCounter::State> after = counter_.Follow(node.state, x);
        if (!after) return 0.0;
        double factor = 0.0;
        node = Next(node, x, *after, factor);
        weight *= factor;
    }
    return weight;
}

double ModelLineDrawer::TotalWeight() {
    return pass_.WeightFrom(Start());
}

SearchOutcome ModelLineDrawer::Draw(RandomSource& random) {
    // With no line to draw, the counter's own draw supplies the outcome.
    if (!(TotalWeight() > 0.0)) return counter_.Draw(random);
    const std::vector<int> line = pass_.Draw(Start(), random);
    SearchOutcome outcome;
    for (std::size_t i = 0; i < line.size(); ++i)
        outcome.soprano[i + 1] = static_cast<std::int16_t>(line[i]);
    outcome.filled = problem_.length;
    outcome.complete = true;
    return outcome;
}

}  // namespace discant
