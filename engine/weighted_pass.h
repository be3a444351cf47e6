#pragma once

// The weighted pass of the model lines, the same for every species: a backward pass over the
// counter's states in which a state's weight is the sum, over the notes the rules admit after
// it, of the note's style factor times the weight of the state after it; and the forward draw
// that takes each note with probability its share of that sum.
//
// Why the draw is exact: at each state it takes a note with probability factor x weight of the
// state after over the state's weight, and the state's weight is the very sum, in the same order
// (DrawShare adds the shares as WeightFrom does), of those products. Along a line the weights
// cancel, so the line comes with probability the product of its factors, its weight, over the
// total: every line the rules allow in proportion to its weight, to the rounding of doubles (a
// relative 1e-15). The weights of the most lines an exercise has (60^57) with factors down to
// 0.02 stay far inside a double's range, so no line's weight rounds to 0 and none the rules
// refuse gets one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/memo_table.h"
#include "engine/random_source.h"

namespace discant {

// The key of a weighted pass's memo: the counter's state with what the style remembers, in two
// words; never both 0, the empty mark.
struct WeightKey {
    std::uint64_t memory = 0, rest = 0;
    std::size_t Hash() const { return MixBits(rest ^ MixBits(memory)); }
    bool operator==(const WeightKey&) const = default;
};

// A uniform number in [0, 1) from 53 random bits.
double UnitDraw(RandomSource& random);
// The index of a share drawn with probability the share over their sum; never one of 0. At
// least one share is above 0.
std::size_t DrawShare(std::span<const double> shares, RandomSource& random);

template <typename Node>
class WeightedPass {
  public:
    struct Step {
        int x;  // the note (or the opening rest)
        Node next;
        double factor;
    };
    // Whether a node has passed the last note; its key; the steps the rules admit after it.
    using Done = std::function<bool(const Node&)>;
    using KeyOf = std::function<WeightKey(const Node&)>;
    using Steps = std::function<void(const Node&, std::vector<Step>&)>;

    WeightedPass(Done done, KeyOf key, Steps steps)
        : done_(std::move(done)), key_(std::move(key)), steps_(std::move(steps)) {}

    // The sum of the weights of every way to finish from the node; 0 exactly when there is none.
    double WeightFrom(const Node& node) {
        if (done_(node)) return 1.0;
        const WeightKey key = key_(node);
        if (const double* known = memo_.Find(key)) return *known;
        std::vector<Step> steps;
        steps_(node, steps);
        double total = 0.0;
        for (const Step& step : steps) total += step.factor * WeightFrom(step.next);
        memo_.Store(key, total);
        return total;
    }

    // The notes of a line drawn from the node to the end; the node's weight is above 0.
    std::vector<int> Draw(Node node, RandomSource& random) {
        std::vector<int> line;
        std::vector<Step> steps;
        std::vector<double> shares;
        while (!done_(node)) {
            steps.clear();
            shares.clear();
            steps_(node, steps);
            for (const Step& step : steps) shares.push_back(step.factor * WeightFrom(step.next));
            const Step& chosen = steps[DrawShare(shares, random)];
            line.push_back(chosen.x);
            node = chosen.next;
        }
        return line;
    }

  private:
    Done done_;
    KeyOf key_;
    Steps steps_;
    MemoTable<WeightKey, double> memo_;
};

}  // namespace discant
