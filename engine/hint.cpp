#include "engine/hint.h"

#include <bit>
#include <cassert>

#include "engine/line_count.h"

namespace discant {

namespace {

// The candidates at the state's position from which the soprano can be finished, but `except`.
std::vector<int> OpenNotes(LineCounter& counter, const LineCounter::State& state, int except) {
    std::vector<int> notes;
    for (int x = RND_MIN; x < RND_MAX; ++x) {
        if (x == except) continue;
        const auto next = counter.Follow(state, x);
        if (next && counter.SopranosFrom(*next) > 0) notes.push_back(x);
    }
    return notes;
}

}  // namespace

SopranoHint HintFor(const SearchProblem& problem, std::span<const std::int16_t> soprano) {
    assert(static_cast<int>(soprano.size()) == problem.length);
    LineCounter counter(problem);
    // states[b - 1]: where the search stands before position b, the notes before it followed.
    std::vector<LineCounter::State> states{LineCounter::Start()};
    SopranoHint hint;
    for (int b = 1; b <= problem.length; ++b) {
        const int x = soprano[static_cast<std::size_t>(b - 1)];
        const auto next = x == kNoNote ? std::nullopt : counter.Follow(states.back(), x);
        if (!next) {
            hint.position = b;
            break;
        }
        states.push_back(*next);
    }
    if (!hint.position) return hint;

    hint.notes = OpenNotes(counter, states.back(), kNoNote);
    hint.completable = !hint.notes.empty();
    for (int q = *hint.position - 1; q >= 1 && !hint.completable && !hint.changeFrom; --q) {
        const auto at = static_cast<std::size_t>(q - 1);
        if (!OpenNotes(counter, states[at], soprano[at]).empty()) hint.changeFrom = q;
    }
    return hint;
}

}  // namespace discant
