#include "engine/soprano_check.h"

#include <algorithm>
#include <cassert>

namespace discant {

namespace {

// How many notes before its own a rule reads; the whole line counts as all of them.
int NotesBack(const RuleEntry& rule, int position) {
    switch (rule.looks) {
        case RuleLooks::Step:
        case RuleLooks::Motion:
            return 1;
        case RuleLooks::TwoBack:
        case RuleLooks::PreviousStep:
        case RuleLooks::ThreeNotes:
            return 2;
        case RuleLooks::WholeLine:
            return position - 1;
        default:
            return 0;
    }
}

}  // namespace

SopranoCheck CheckWrittenSoprano(const SearchProblem& problem,
                                 std::span<const std::int16_t> soprano) {
    assert(static_cast<int>(soprano.size()) == problem.length);
    SopranoCheck check;
    // runStart[b]: where the unbroken run of written notes ending at b begins (b + 1: none).
    std::vector<int> runStart(static_cast<std::size_t>(problem.length) + 1, 0);
    for (int b = 1; b <= problem.length; ++b) {
        const bool written = soprano[static_cast<std::size_t>(b - 1)] != kNoNote;
        if (!written) check.missing.push_back(b);
        const auto at = static_cast<std::size_t>(b);
        runStart[at] =
            !written ? b + 1 : (b > 1 && runStart[at - 1] <= b - 1 ? runStart[at - 1] : b);
    }
    for (const Violation& v : CheckSoprano(problem, soprano)) {
        const int start = runStart[static_cast<std::size_t>(v.position)];
        if (start > v.position) continue;  // no note there
        const RuleEntry* rule = v.rule ? FindRule(problem.rulebook, *v.rule) : nullptr;
        const int back =
            rule != nullptr ? std::min(NotesBack(*rule, v.position), v.position - 1) : 0;
        if (v.position - back >= start) check.violations.push_back(v);
    }
    return check;
}

}  // namespace discant
