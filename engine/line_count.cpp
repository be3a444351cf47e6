#include "engine/line_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>

namespace discant {

namespace {

std::uint64_t Slot(int pitch) {
    return pitch == kNoNote ? kCandidates : static_cast<std::uint64_t>(pitch - RND_MIN);
}

// A number drawn uniformly below `bound` (> 0), from 31-bit draws, by rejection.
LineCount Below(LineCount bound, RandomSource& random) {
    const int bits = 128 - (static_cast<std::uint64_t>(bound >> 64) != 0
                                ? std::countl_zero(static_cast<std::uint64_t>(bound >> 64))
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(bound)));
    for (;;) {
        LineCount r = 0;
        for (int got = 0; got < bits; got += 31)
            r = (r << 31) | static_cast<LineCount>(random.Next());
        if (bits < 128) r &= (LineCount{1} << bits) - 1;
        if (r < bound) return r;
    }
}

static_assert(kPositions + 1 <= 32 && kCandidates + 1 <= 64 && kStateMemoryBits + 17 <= 64,
              "a search state fits its key");

// The budget of the tally, kept in the state above the memories.
constexpr int kBudgetShift = kStateMemoryBits + 1;
constexpr std::uint64_t kMemoryMask = (std::uint64_t{1} << kBudgetShift) - 1;
static_assert(kBudgetShift + 4 <= 64 && kMostTally < 16, "the budget fits the state's memory");

}  // namespace

// The sums of a table, by how many times the tally grows from the state on: a table counts the
// ways, or how far the line reaches (-1 for none), with each tally.
struct LineCounter::CountSum {
    using Value = LineCount;
    static void Start(Value* table, std::size_t width) { std::fill_n(table, width, Value{0}); }
    static void End(Value* table, std::size_t width) {
        Start(table, width);
        table[0] = 1;
    }
    static void Add(Value& into, Value next) { into += next; }
    static Value Within(const Value* table, int budget) {
        Value sum = 0;
        for (int k = 0; k <= budget; ++k) sum += table[k];
        return sum;
    }
    static Memos<Value>& Of(LineCounter& c) { return c.counts_; }
};

struct LineCounter::ReachSum {
    using Value = std::int8_t;
    // The line may stop at once, with no tally.
    static void Start(Value* table, std::size_t width) {
        std::fill_n(table, width, Value{-1});
        table[0] = 0;
    }
    static void End(Value* table, std::size_t width) { Start(table, width); }
    static void Add(Value& into, Value next) {
        if (next >= 0) into = std::max(into, static_cast<Value>(next + 1));
    }
    static Value Within(const Value* table, int budget) {
        return *std::max_element(table, table + budget + 1);
    }
    static Memos<Value>& Of(LineCounter& c) { return c.reach_; }
};

LineCounter::LineCounter(const SearchProblem& problem, RuleTests* shared)
    : masks_(problem, shared),
      length_(problem.length),
      spelling_(&masks_.Spelling()),
      harmony_(&masks_.Harmony()) {
    int bits = 0;
    for (const RuleEntry& rule : RulesOf(problem.rulebook)) {
        if (!RuleOn(problem.rules, rule.number) || rule.role != RuleRole::Requires) continue;
        if (rule.looks == RuleLooks::WholeLine) {
            if (rule.tally != nullptr && tally_ == nullptr) {
                tally_ = rule.tally;
                most_ = std::clamp(tally_->most(problem), 0, kMostTally);
                width_ = static_cast<std::size_t>(most_) + 1;
                lineRules_.push_back({tally_->rest, tally_->restBits});
            } else {
                lineRules_.push_back({rule.memory, rule.memoryBits});
            }
            bits += lineRules_.back().bits;
        }
        const int held = LookBackOf(rule.looks).held;
        keepPrev1_ = keepPrev1_ || held >= 1;
        keepPrev2_ = keepPrev2_ || held >= 2;
    }
    assert(bits <= kStateMemoryBits);
    (void)bits;
}

bool LineCounter::AdvanceWithoutBudget(const State& s, int x, State& next, bool& tallied) {
    std::uint64_t memory = 0;
    // The memories read no further back than the note before; a count holds for every note two
    // back that leaves the same notes open.
    const NoteFacts facts{masks_.Problem(), *spelling_, s.b, x, s.prev1, kNoNote, harmony_};
    int shift = 0;
    for (const LineRule& rule : lineRules_) {
        const std::uint64_t width = (std::uint64_t{1} << rule.bits) - 1;
        const int own = static_cast<int>((s.memory >> shift) & width);
        const int after = rule.step(facts, own);
        if (after == kBroken) return false;
        assert(static_cast<std::uint64_t>(after) <= width);
        memory |= static_cast<std::uint64_t>(after) << shift;
        shift += rule.bits;
    }
    tallied = tally_ != nullptr && tally_->happens(facts);
    next = State{s.b + 1, keepPrev1_ ? x : kNoNote, keepPrev2_ ? s.prev1 : kNoNote, memory};
    return true;
}

// Whether x passes the whole-line rules in force after the state; `next` receives the state after.
bool LineCounter::Advance(const State& s, int x, State& next) {
    bool tallied = false;
    if (!AdvanceWithoutBudget(s, x, next, tallied)) return false;
    const int budget = std::min(Budget(s) - (tallied ? 1 : 0), length_ - s.b);
    if (budget < 0) return false;
    next.memory |= static_cast<std::uint64_t>(budget) << kBudgetShift;
    return true;
}

int LineCounter::Budget(const State& s) const {
    if (s.b == 1) return most_;  // the start: the whole bound
    return static_cast<int>(s.memory >> kBudgetShift);
}

LineCounter::State LineCounter::WithoutBudget(const State& s) {
    return {s.b, s.prev1, s.prev2, s.memory & kMemoryMask};
}

LineCounter::StateKey::StateKey(const State& s)
    // Never 0, the empty mark: b >= 1. Positions take 5 bits, slots 6 each, memories the rest.
    : bits((s.memory << 17) | (Slot(s.prev2) << 11) | (Slot(s.prev1) << 5) |
           static_cast<std::uint64_t>(s.b)) {}

template <typename Visit>
void LineCounter::ForEachNext(const State& s, Visit visit) {
    ForEachNext(s, masks_.Admissible(s.b, s.prev1, s.prev2), visit);
}

template <typename Visit>
void LineCounter::ForEachNext(const State& s, CandidateMask open, Visit visit) {
    for (CandidateMask m = open; m != 0; m &= m - 1) {
        const int x = RND_MIN + std::countr_zero(m);
        State next{};
        if (Advance(s, x, next)) visit(x, next);
    }
}

std::optional<LineCounter::State> LineCounter::Follow(const State& s, int x) {
    assert(s.b >= 1 && s.b <= length_);
    State next{};
    if ((masks_.Admissible(s.b, s.prev1, s.prev2) & CandidateBit(x)) == 0 || !Advance(s, x, next))
        return std::nullopt;
    return next;
}

void LineCounter::ForEachFollower(const State& state,
                                  const std::function<void(int, const State&)>& visit) {
    ForEachNext(state, visit);
}

LineCount LineCounter::SopranosFrom(const State& state) {
    return Pass<CountSum>(state);
}

template <typename Sum>
typename Sum::Value LineCounter::Pass(const State& s) {
    const std::size_t at = Table<Sum>(WithoutBudget(s));
    return Sum::Within(&Sum::Of(*this).values[at], s.b > length_ ? 0 : Budget(s));
}

template <typename Sum>
std::size_t LineCounter::Table(const State& s) {
    Memos<typename Sum::Value>& memos = Sum::Of(*this);
    if (memos.values.empty()) {
        // The storage this thread's last count left, already as large as a count needs.
        memos.values = KeptSlots<typename Sum::Value>::Take(width_);
        Sum::End(memos.values.data(), width_);
    }
    if (s.b > length_) return 0;
    const StateKey key{s};
    if (const std::uint32_t* known = memos.byState.Find(key)) return *known;
    // A state counts as every other that differs only in a note two back that leaves the same
    // notes open: the rules look no further back, and the memories not even that far.
    const CandidateMask open = masks_.Admissible(s.b, s.prev1, s.prev2);
    const OpenKey openKey{StateKey(State{s.b, s.prev1, kNoNote, s.memory}).bits, open};
    if (keepPrev2_) {
        if (const std::uint32_t* known = memos.byOpen.Find(openKey)) {
            const std::uint32_t at = *known;
            memos.byState.Store(key, at);
            return at;
        }
    }
    std::array<typename Sum::Value, kMostTally + 1> sums{};
    Sum::Start(sums.data(), width_);
    // The tally grows at most once a move: near the end only the first sums can be reached.
    const std::size_t reached = std::min(width_, static_cast<std::size_t>(length_ - s.b + 2));
    for (CandidateMask m = open; m != 0; m &= m - 1) {
        State next{};
        bool tallied = false;
        if (!AdvanceWithoutBudget(s, RND_MIN + std::countr_zero(m), next, tallied)) continue;
        const std::size_t after = Table<Sum>(next);
        const typename Sum::Value* ways = &memos.values[after];
        // A line that grows the tally here has one more than its rest has.
        const std::size_t shift = tallied ? 1 : 0;
        for (std::size_t k = 0; k + shift < reached; ++k) Sum::Add(sums[k + shift], ways[k]);
    }
    const auto at = static_cast<std::uint32_t>(memos.values.size());
    memos.values.insert(memos.values.end(), sums.begin(),
                        sums.begin() + static_cast<std::ptrdiff_t>(width_));
    memos.byState.Store(key, at);
    if (keepPrev2_) memos.byOpen.Store(openKey, at);
    return at;
}

LineCount LineCounter::Sopranos() {
    return Pass<CountSum>({1, kNoNote, kNoNote, 0});
}

int LineCounter::Reach() {
    return Pass<ReachSum>({1, kNoNote, kNoNote, 0});
}

SearchOutcome LineCounter::Draw(RandomSource& random) {
    SearchOutcome outcome;
    State state{1, kNoNote, kNoNote, 0};
    const LineCount total = Sopranos();
    if (total > 0) {
        LineCount r = Below(total, random);
        while (state.b <= length_) {
            bool chosen = false;
            const State current = state;
            ForEachNext(current, [&](int x, const State& next) {
                if (chosen) return;
                const LineCount ways = Pass<CountSum>(next);
                if (r < ways) {
                    outcome.soprano[static_cast<std::size_t>(current.b)] =
                        static_cast<std::int16_t>(x);
                    state = next;
                    chosen = true;
                } else {
                    r -= ways;
                }
            });
            assert(chosen);
        }
        outcome.filled = length_;
        outcome.complete = true;
        return outcome;
    }
    // No soprano: a longest prefix, each note drawn evenly among those that reach as far.
    const int target = Reach();
    outcome.filled = target;
    while (state.b <= target) {
        const int needAfter = target - state.b;
        std::vector<std::pair<int, State>> open;
        ForEachNext(state, [&](int x, const State& next) {
            if (Pass<ReachSum>(next) >= needAfter) open.emplace_back(x, next);
        });
        assert(!open.empty());
        const auto pick = static_cast<std::size_t>(Below(open.size(), random));
        outcome.soprano[static_cast<std::size_t>(state.b)] =
            static_cast<std::int16_t>(open[pick].first);
        state = open[pick].second;
    }
    return outcome;
}

}  // namespace discant
