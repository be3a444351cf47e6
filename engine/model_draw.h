#pragma once

// The model line of first species: a soprano drawn among all those that obey the rules in force,
// each with probability its style weight (engine/line_style.h) over the sum of all their weights.
// The same backward pass over the same states as the count (engine/line_count.h), with the
// weighted sum of the lines in place of their number (engine/weighted_pass.h); a state also
// remembers the two notes before it, which the style reads even where no rule does, and what
// the style keeps of the climax and the range.

#include <span>

#include "engine/line_count.h"
#include "engine/line_style.h"
#include "engine/weighted_pass.h"

namespace discant {

class ModelLineDrawer {
  public:
    explicit ModelLineDrawer(const SearchProblem& problem, const LineStyle& style = kModelStyle);
    ModelLineDrawer(const ModelLineDrawer&) = delete;  // its pass calls back into it
    ModelLineDrawer& operator=(const ModelLineDrawer&) = delete;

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
    static Node Start() { return {LineCounter::Start(), kNoNote, kNoNote, 0}; }
    static WeightKey KeyOf(const Node& node);
    // The node after x, and x's factor.
    Node Next(const Node& node, int x, const LineCounter::State& after, double& factor) const;

    LineCounter counter_;
    SearchProblem problem_;
    LineStyle style_;
    WeightedPass<Node> pass_;
};

}  // namespace discant
