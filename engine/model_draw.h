#pragma once

// The model line of first species: a soprano drawn among all those that obey the rules in force,
// each with probability its style weight (engine/line_style.h) over the sum of all their weights.
// The same backward pass over the same states as the count (engine/line_count.h), with the
// weighted sum of the lines in place of their number; a state also remembers the two notes
// before it, which the style reads even where no rule does, and what the style keeps of the
// climax.

#include <cstddef>
#include <span>

#include "engine/line_count.h"
#include "engine/line_style.h"
#include "engine/memo_table.h"

namespace discant {

class ModelLineDrawer {
  public:
    explicit ModelLineDrawer(const SearchProblem& problem, const LineStyle& style = kModelStyle);

    // The sum of the weights of every soprano the rules allow; 0 exactly when there is none.
    double TotalWeight();
    // A model soprano; without one, the count's longest admissible prefix (LineCounter::Draw), so
    // that "No Solution Found" stays the count's proof.
    SearchOutcome Draw(RandomSource& random);
    // The weight of a whole soprano (s(1) first), the product of its notes' factors; 0 for one
    // the rules refuse.
    double WeightOf(std::span<const std::int16_t> soprano);

  private:
    struct Node {
        LineCounter::State state;
        int prev1, prev2;  // the notes themselves, which the state may forget
        StyleMemory memory;
    };
    struct Key {
        std::uint64_t memory = 0, rest = 0;
        std::size_t Hash() const { return MixBits(rest ^ MixBits(memory)); }
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const Node& node);
    // The node after x, and x's factor.
    Node Next(const Node& node, int x, const LineCounter::State& after, double& factor) const;
    double WeightFrom(const Node& node);

    LineCounter counter_;
    SearchProblem problem_;
    LineStyle style_;
    MemoTable<Key, double> weights_;
};

// A uniform number in [0, 1) from 53 random bits.
double UnitDraw(RandomSource& random);
// The index of a share drawn with probability the share over their sum; never one of 0. At
// least one share is above 0.
std::size_t DrawShare(std::span<const double> shares, RandomSource& random);

}  // namespace discant
