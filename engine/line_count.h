#pragma once

// Exact counting over the search states of a rulebook whose rules may remember more than the
// last two notes. A state is the position being filled, the two soprano notes before it and the
// memories of the whole-line rules in force; counting the ways to finish from a state and how far
// a state can reach are the same backward pass with different sums.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/candidates.h"
#include "engine/memo_table.h"
#include "engine/random_source.h"
#include "engine/search.h"

namespace discant {

// Wide enough for every soprano of a 15-note cantus with every rule off (59^15 < 2^89).
__extension__ typedef unsigned __int128 LineCount;

class LineCounter {
  public:
    // `shared` keeps the rules' verdicts for counts of the same cantus under other switches.
    explicit LineCounter(const SearchProblem& problem, RuleTests* shared = nullptr);

    // How many sopranos obey every rule in force.
    LineCount Sopranos();
    // How many positions from the first on can be filled at most.
    int Reach();
    // A soprano drawn with every one equally likely; without one, a longest admissible prefix.
    SearchOutcome Draw(RandomSource& random);

    // Where the search stands after some notes: the position to fill next and what the rules in
    // force remember of the notes so far.
    struct State {
        int b, prev1, prev2;
        std::uint64_t memory;
    };
    static State Start() { return {1, kNoNote, kNoNote, 0}; }
    // The state after the soprano x at the state's position; none when x breaks a rule in force.
    std::optional<State> Follow(const State& state, int x);
    // How many ways the soprano can be finished from the state.
    LineCount SopranosFrom(const State& state);
    // Every note the rules in force admit after the state, with the state after it: what another
    // pass over the same states (the model line's weights) walks.
    void ForEachFollower(const State& state, const std::function<void(int, const State&)>& visit);

  private:
    // The whole-line rules' memories after x, and whether x adds to the tally; false when x
    // breaks one. `next` receives no budget: the tables count by the tally from there on.
    bool AdvanceWithoutBudget(const State& state, int x, State& next, bool& tallied);
    // As above, with the budget of the tally that remains kept in the state.
    bool Advance(const State& state, int x, State& next);
    // How many more times the tally may grow after the state: at most the moves that remain, so
    // that lines that can no longer break the bound share their states.
    int Budget(const State& state) const;
    static State WithoutBudget(const State& state);
    struct CountSum;
    struct ReachSum;
    // The state's sum, of the ways to finish within its budget.
    template <typename Sum>
    typename Sum::Value Pass(const State& state);
    // Where the table of a state without budget starts among the values: its sums by how many
    // times the tally grows on the way to the end.
    template <typename Sum>
    std::size_t Table(const State& state);
    template <typename Visit>
    void ForEachNext(const State& state, Visit visit);
    template <typename Visit>
    void ForEachNext(const State& state, CandidateMask open, Visit visit);

    CandidateMasks masks_;
    int length_;
    const ModeSpelling* spelling_;
    const HarmonyTable* harmony_;
    // The whole-line rules in force, each its own bits; a tally's rule by its rest.
    struct LineRule {
        MemoryStep step;
        int bits;
    };
    std::vector<LineRule> lineRules_;
    const LineTally* tally_ = nullptr;  // the one the count keeps apart, if any is in force
    int most_ = 0;                      // the tally's bound in this piece
    std::size_t width_ = 1;             // a table's values: tallies 0..most
    // Whether a rule in force looks back one or two notes; a state forgets what none reads.
    bool keepPrev1_ = false, keepPrev2_ = false;
    struct StateKey {
        StateKey() = default;
        explicit StateKey(const State& state);
        std::uint64_t bits = 0;
        std::size_t Hash() const { return MixBits(bits); }
        bool operator==(const StateKey&) const = default;
    };
    struct OpenKey {
        std::uint64_t state = 0;  // the state without its note two back
        CandidateMask open = 0;   // the notes open at its position
        std::size_t Hash() const { return MixBits(state ^ MixBits(open)); }
        bool operator==(const OpenKey&) const = default;
    };
    // The values stand apart from their keys, indexed from both tables: the slots stay small.
    // Each table is `width_` values; the first is the end's.
    // Their storage is the thread's (KeptSlots), warm from its last count.
    template <typename Value>
    struct Memos {
        Memos() = default;
        Memos(const Memos&) = delete;
        Memos& operator=(const Memos&) = delete;
        ~Memos() { KeptSlots<Value>::Give(std::move(values)); }
        MemoTable<StateKey, std::uint32_t> byState;
        MemoTable<OpenKey, std::uint32_t> byOpen;
        std::vector<Value> values;
    };
    Memos<LineCount> counts_;
    Memos<std::int8_t> reach_;
};

}  // namespace discant
