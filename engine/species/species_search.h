#pragma once

// The exact search of second and third species. A state is the slot to fill, the two notes
// before it and the rules' small memory (species_judge.h); how many ways a line can be finished
// from a state, and how far it can get at most, are one backward pass with different sums. A
// line is drawn forward, each note with the weight of the lines it leads to, so that every line
// that obeys the rules in force is equally likely; without one, a longest admissible prefix is
// drawn evenly among those that reach as far.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "engine/memo_table.h"
#include "engine/random_source.h"
#include "engine/species/species_judge.h"
#include "engine/species/wide_count.h"

namespace discant {

struct SpeciesDraw {
    bool complete = false;
    int filled = 0;    // slots 0..filled-1 hold the line: all of them when complete
    SpeciesLine line;  // one entry per slot filled
};

class SpeciesCounter {
  public:
    explicit SpeciesCounter(const SpeciesProblem& problem);

    // How many lines obey every rule in force (every digit exact).
    WideCount Lines();
    // How many slots from the first on can be filled at most.
    int Reach();
    SpeciesDraw Draw(RandomSource& random);

    static SlotState Start() { return {}; }
    // The state after x (a pitch or the opening rest) at the state's slot; none when x breaks a
    // rule in force.
    std::optional<SlotState> Follow(const SlotState& state, int x) const;
    WideCount LinesFrom(const SlotState& state);
    // Every note (or the opening rest) the rules in force admit after the state, with the state
    // after it: what another pass over the same states (the model line's weights) walks.
    void ForEachFollower(const SlotState& state,
                         const std::function<void(int, const SlotState&)>& visit) const;
    const SpeciesJudge& Judge() const { return judge_; }
    // The states the passes have met so far, for the benchmarks' figures.
    std::size_t StatesMet() const { return statesMet_; }

  private:
    struct Key {
        std::uint64_t bits = 0;
        Key() = default;
        explicit Key(const SlotState& state);
        std::size_t Hash() const { return MixBits(bits); }
        bool operator==(const Key&) const = default;
    };
    struct CountSum;
    struct ReachSum;
    template <typename Sum>
    typename Sum::Value Pass(const SlotState& state);
    template <typename Visit>
    void ForEachNext(const SlotState& state, Visit visit) const;
    bool ReadLater(const SlotState& state, int x) const;

    SpeciesJudge judge_;
    int slots_;
    // Whether a rule in force reads the note two back; a state forgets it when none does.
    bool keepPrev2_ = false;
    bool keepStruck_ = false;  // the same in fourth species, where ties skip a note
    bool keepAlways_ = false;  // a rule in force reads it after every note
    // The counts stand apart from their keys, so that the table stays small as it grows.
    MemoTable<Key, std::uint32_t> counts_;
    std::vector<WideCount> countValues_;
    MemoTable<Key, std::int8_t> reach_;
    std::size_t statesMet_ = 0;
};

}  // namespace discant
