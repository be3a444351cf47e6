#include "engine/search.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <vector>

#include "engine/line_count.h"
#include "engine/model_draw.h"

namespace discant {

namespace {

// A search state is the position being filled and the two soprano pitches before it; whether
// (and how far) the rest can be filled depends on nothing else.
class SopranoSearch {
  public:
    explicit SopranoSearch(const SearchProblem& problem)
        : masks_(problem), length_(problem.length) {
        assert(length_ >= 0 && length_ < kPositions);
        // Only the positions of this piece: a short one need not clear the states of a long one.
        reach_.assign(static_cast<std::size_t>(length_ + 1) * kSlots * kSlots, kUnknown);
    }

    // How many positions from b on can be filled, at most, after s(b-1) and s(b-2).
    int Reach(int b, int prev1, int prev2) {
        if (b > length_) return 0;
        std::int8_t& known = reach_[StateIndex(b, prev1, prev2)];
        if (known != kUnknown) return known;
        const int whole = length_ - b + 1;
        int best = 0;
        for (CandidateMask m = masks_.Admissible(b, prev1, prev2); m != 0 && best < whole;
             m &= m - 1) {
            const int x = RND_MIN + std::countr_zero(m);
            best = std::max(best, 1 + Reach(b + 1, x, prev1));
        }
        known = static_cast<std::int8_t>(best);
        return best;
    }

    // Draws, position by position, the first candidate in random order from which `target`
    // positions can be reached.
    SearchOutcome Draw(RandomSource& random) {
        SearchOutcome outcome;
        const int target = Reach(1, kNoNote, kNoNote);
        outcome.filled = target;
        outcome.complete = target == length_;
        int prev1 = kNoNote, prev2 = kNoNote;
        for (int b = 1; b <= target; ++b) {
            const int needAfter = target - b;
            CandidateMask open = masks_.Admissible(b, prev1, prev2);
            int x = 0;
            for (;;) {
                assert(open != 0);
                x = GetARandomNote(random, RND_MIN, RND_MAX);
                if ((open & CandidateBit(x)) == 0) continue;  // refused or already tried here
                if (Reach(b + 1, x, prev1) >= needAfter) break;
                open &= ~CandidateBit(x);
            }
            outcome.soprano[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(x);
            prev2 = prev1;
            prev1 = x;
        }
        return outcome;
    }

  private:
    static constexpr std::int8_t kUnknown = -1;
    static constexpr int kSlots = kCandidates + 1;  // the candidates and "no note"

    static std::size_t Slot(int pitch) {
        return pitch == kNoNote ? kCandidates : static_cast<std::size_t>(pitch - RND_MIN);
    }
    static std::size_t StateIndex(int b, int prev1, int prev2) {
        return (static_cast<std::size_t>(b) * kSlots + Slot(prev1)) * kSlots + Slot(prev2);
    }

    CandidateMasks masks_;
    int length_;
    std::vector<std::int8_t> reach_;  // by StateIndex
};

}  // namespace

SearchOutcome SearchSoprano(const SearchProblem& problem, RandomSource& random, LineDraw draw) {
    if (problem.rulebook == Rulebook::Textbook) {
        if (draw == LineDraw::Model) return ModelLineDrawer(problem).Draw(random);
        return LineCounter(problem).Draw(random);
    }
    SopranoSearch search(problem);
    return search.Draw(random);
}

}  // namespace discant
