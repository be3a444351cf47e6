#include "engine/line_count.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/violations.h"

namespace discant {

namespace {

constexpr std::size_t kFirstCapacity = 2048;

std::uint64_t KeyOf(int b, int prev1, int prev2, std::uint32_t memory) {
    auto slot = [](int pitch) -> std::uint64_t {
        return pitch == kNoNote ? kCandidates : static_cast<std::uint64_t>(pitch - RND_MIN);
    };
    // Never 0, the empty mark: b >= 1.
    return (std::uint64_t{memory} << 24) | (slot(prev2) << 16) | (slot(prev1) << 8) |
           static_cast<std::uint64_t>(b);
}

std::size_t Hash(std::uint64_t key) {
    key ^= key >> 29;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 32;
    return static_cast<std::size_t>(key);
}

template <typename Memo>
void Clear(Memo& memo) {
    memo.keys.assign(kFirstCapacity, 0);
    memo.values.assign(kFirstCapacity, {});
    memo.used = 0;
}

// The slot of `key`: where it is, or the empty one where it goes.
template <typename Memo>
std::size_t Find(const Memo& memo, std::uint64_t key) {
    const std::size_t mask = memo.keys.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (memo.keys[i] != 0 && memo.keys[i] != key) i = (i + 1) & mask;
    return i;
}

template <typename Memo, typename Value>
void Store(Memo& memo, std::uint64_t key, Value value) {
    if (2 * (memo.used + 1) > memo.keys.size()) {
        Memo bigger;
        bigger.keys.assign(2 * memo.keys.size(), 0);
        bigger.values.assign(2 * memo.keys.size(), {});
        for (std::size_t i = 0; i < memo.keys.size(); ++i) {
            if (memo.keys[i] == 0) continue;
            const std::size_t j = Find(bigger, memo.keys[i]);
            bigger.keys[j] = memo.keys[i];
            bigger.values[j] = memo.values[i];
        }
        bigger.used = memo.used;
        memo = std::move(bigger);
    }
    const std::size_t i = Find(memo, key);
    if (memo.keys[i] == 0) ++memo.used;
    memo.keys[i] = key;
    memo.values[i] = value;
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

}  // namespace

struct LineCounter::CountSum {
    using Value = LineCount;
    static Value Leaf() { return 1; }
    static Value Add(Value sum, Value next) { return sum + next; }
    static Memo<Value>& Of(LineCounter& c) { return c.counts_; }
};

struct LineCounter::ReachSum {
    using Value = std::int8_t;
    static Value Leaf() { return 0; }
    static Value Add(Value best, Value next) {
        return std::max(best, static_cast<Value>(next + 1));
    }
    static Memo<Value>& Of(LineCounter& c) { return c.reach_; }
};

LineCounter::LineCounter(const SearchProblem& problem) : masks_(problem), length_(problem.length) {
    for (const RuleEntry& rule : RulesOf(problem.rulebook)) {
        if (!RuleOn(problem.rules, rule.number) || rule.role != RuleRole::Requires) continue;
        switch (rule.looks) {
            case RuleLooks::WholeLine:
                lineRules_.push_back(&rule);
                keepPrev1_ = true;
                break;
            case RuleLooks::Step:
            case RuleLooks::Motion:
                keepPrev1_ = true;
                break;
            case RuleLooks::TwoBack:
            case RuleLooks::PreviousStep:
            case RuleLooks::ThreeNotes:
                keepPrev1_ = keepPrev2_ = true;
                break;
            default:
                break;
        }
    }
    assert(lineRules_.size() * kMemoryBits <= 32);
}

// Whether x passes the whole-line rules in force after the state; `next` receives the state after.
bool LineCounter::Advance(const State& s, int x, State& next) const {
    std::uint32_t memory = 0;
    const NoteFacts facts{masks_.Problem(), masks_.Spelling(), s.b, x, s.prev1,
                          s.prev2,          &masks_.Harmony()};
    for (std::size_t r = 0; r < lineRules_.size(); ++r) {
        const int shift = static_cast<int>(r) * kMemoryBits;
        int own = static_cast<int>((s.memory >> shift) & ((1u << kMemoryBits) - 1));
        if (!RulePasses(*lineRules_[r], facts, own)) return false;
        memory |= static_cast<std::uint32_t>(own) << shift;
    }
    next = State{s.b + 1, keepPrev1_ ? x : kNoNote, keepPrev2_ ? s.prev1 : kNoNote, memory};
    return true;
}

template <typename Visit>
void LineCounter::ForEachNext(const State& s, Visit visit) {
    for (CandidateMask m = masks_.Admissible(s.b, s.prev1, s.prev2); m != 0; m &= m - 1) {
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

LineCount LineCounter::SopranosFrom(const State& state) {
    return Pass<CountSum>(state);
}

template <typename Sum>
typename Sum::Value LineCounter::Pass(const State& s) {
    if (s.b > length_) return Sum::Leaf();
    Memo<typename Sum::Value>& memo = Sum::Of(*this);
    if (memo.keys.empty()) Clear(memo);  // the reach is asked only when no soprano exists
    const std::uint64_t key = KeyOf(s.b, s.prev1, s.prev2, s.memory);
    const std::size_t at = Find(memo, key);
    if (memo.keys[at] == key) return memo.values[at];
    typename Sum::Value total{};
    ForEachNext(s, [&](int, const State& next) { total = Sum::Add(total, Pass<Sum>(next)); });
    Store(memo, key, total);
    return total;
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
