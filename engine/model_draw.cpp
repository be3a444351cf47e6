#include "engine/model_draw.h"

#include <cassert>
#include <vector>

namespace discant {

double UnitDraw(RandomSource& random) {
    const auto high = static_cast<std::uint64_t>(random.Next());      // 31 bits
    const auto low = static_cast<std::uint64_t>(random.Next()) >> 9;  // 22 bits
    return static_cast<double>((high << 22) | low) * 0x1p-53;
}

std::size_t DrawShare(std::span<const double> shares, RandomSource& random) {
    double total = 0.0;
    for (double share : shares) total += share;
    assert(total > 0.0);
    // The first share whose running sum passes r; a share of 0 (a follower without a line) is
    // never first past it, and rounding that leaves r at the sum takes the last share above 0.
    const double r = UnitDraw(random) * total;
    std::size_t chosen = shares.size();
    double running = 0.0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (shares[i] <= 0.0) continue;
        chosen = i;
        running += shares[i];
        if (running > r) break;
    }
    assert(chosen < shares.size());
    return chosen;
}

ModelLineDrawer::ModelLineDrawer(const SearchProblem& problem, const LineStyle& style)
    : counter_(problem), problem_(problem), style_(style) {}

// Never the empty key: b >= 1.
ModelLineDrawer::Key ModelLineDrawer::KeyOf(const Node& n) {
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
    StyleMemory memory = n.memory;
    factor = NoteWeight(note, memory, style_);
    return {after, x, n.prev1, memory};
}

double ModelLineDrawer::WeightFrom(const Node& n) {
    if (n.state.b > problem_.length) return 1.0;
    const Key key = KeyOf(n);
    if (const double* known = weights_.Find(key)) return *known;
    double total = 0.0;
    counter_.ForEachFollower(n.state, [&](int x, const LineCounter::State& after) {
        double factor = 0.0;
        const Node next = Next(n, x, after, factor);
        total += factor * WeightFrom(next);
    });
    weights_.Store(key, total);
    return total;
}

double ModelLineDrawer::WeightOf(std::span<const std::int16_t> soprano) {
    if (static_cast<int>(soprano.size()) != problem_.length) return 0.0;
    Node node{LineCounter::Start(), kNoNote, kNoNote, 0};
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
    return WeightFrom({LineCounter::Start(), kNoNote, kNoNote, 0});
}

// Why the draw is exact: at each node it takes a follower with probability factor x weight of
// the follower over the node's weight, and the node's weight is the very sum, in the same order
// (DrawShare adds them as WeightFrom does), of those products. Along a line the weights cancel, so
// the line's probability is the product of its factors, its weight, over the total: every line the
// rules allow, in proportion to its weight, to the rounding of doubles (a relative 1e-15 for the
// longest exercise; the weights of 59^31 lines of factors down to 0.02 stay far inside a double's
// range, so none rounds to 0).
SearchOutcome ModelLineDrawer::Draw(RandomSource& random) {
    Node node{LineCounter::Start(), kNoNote, kNoNote, 0};
    if (!(TotalWeight() > 0.0)) return counter_.Draw(random);
    SearchOutcome outcome;
    std::vector<std::pair<int, Node>> followers;
    std::vector<double> shares;
    while (node.state.b <= problem_.length) {
        followers.clear();
        shares.clear();
        counter_.ForEachFollower(node.state, [&](int x, const LineCounter::State& after) {
            double factor = 0.0;
            followers.emplace_back(x, Next(node, x, after, factor));
            shares.push_back(factor * WeightFrom(followers.back().second));
        });
        const auto& chosen = followers[DrawShare(shares, random)];
        outcome.soprano[static_cast<std::size_t>(node.state.b)] =
            static_cast<std::int16_t>(chosen.first);
        node = chosen.second;
    }
    outcome.filled = problem_.length;
    outcome.complete = true;
    return outcome;
}

}  // namespace discant
