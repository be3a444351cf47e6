#pragma once

// The model line of the second to fifth species: a line drawn among all those that obey the rules
// in force, each with probability its style weight (engine/line_style.h) over the sum of all
// their weights, by the same backward pass over the same states as the count
// (species_search.h) with weighted sums in place of counts. The style weighs every note struck;
// the harmony and the motion on the downbeats, where the voices start together, and in fourth
// species the preparation too. A tie or a note held on sings nothing new: it has its own factor,
// and the next note struck moves from the note held.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/line_style.h"
#include "engine/species/species_search.h"
#include "engine/weighted_pass.h"

namespace discant {

class SpeciesModelDrawer {
  public:
    explicit SpeciesModelDrawer(const SpeciesProblem& problem,
                                const LineStyle& style = kModelStyle);
    SpeciesModelDrawer(const SpeciesModelDrawer&) = delete;  // its pass calls back into it
    SpeciesModelDrawer& operator=(const SpeciesModelDrawer&) = delete;

    // The sum of the weights of every line the rules allow; 0 exactly when there is none.
    double TotalWeight();
    // A model line; without one, the count's longest admissible prefix (SpeciesCounter::Draw).
    SpeciesDraw Draw(RandomSource& random);
    // The weight of a whole line, the product of its notes' factors; 0 for one the rules refuse.
    double WeightOf(const SpeciesLine& line);

  private:
    struct Node {
        SlotState state;
        // The note before (kRestSlot for none), and what the style reads of the one before it
        // (StyleBefore), which the state may forget.
        int prev1, prev2;
        StyleMemory memory;
    };
    struct Follower {
        int x;
        SlotState after;
    };
    // Where a state's followers lie in followers_.
    struct Span {
        std::uint32_t begin = 0, size = 0;
    };
    static Node Start() { return {SpeciesCounter::Start(), kRestSlot, kRestSlot, 0}; }
    static WeightKey KeyOf(const Node& node);
    Node Next(const Node& node, int x, const SlotState& after, double& factor) const;
    // The notes the rules admit after the state, judged once: many nodes of the pass share a
    // state and differ only in what the style remembers.
    std::span<const Follower> FollowersOf(const SlotState& state);

    SpeciesCounter counter_;
    LineStyle style_;
    int slots_;
    MemoTable<WeightKey, std::uint32_t> spanOf_;  // by state: an index into spans_
    std::vector<Span> spans_;
    std::vector<Follower> followers_;
    WeightedPass<Node> pass_;
};

}  // namespace discant
