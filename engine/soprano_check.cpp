/*
 * Narrows CheckSoprano's violations to those whose notes are all written, by testing how far each
 * rule looks back against the unbroken run of notes ending where it is judged.
 */
#include "engine/soprano_check.h"

#include <algorithm>
#include <cassert>

namespace discant {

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
        // With only position 3 of 5 empty, runStart is 1, 1, 4, 4, 4: a rule judged at 5 that
        // looks back one note is kept, one that looks back two is dropped.
        runStart[at] =
            !written ? b + 1 : (b > 1 && runStart[at - 1] <= b - 1 ? runStart[at - 1] : b);
    }
    for (const Violation& v : CheckSoprano(problem, soprano)) {
        const int judged = v.JudgedAt();
        const int start = runStart[static_cast<std::size_t>(judged)];
        if (start > judged) continue;  // no note there
        const RuleEntry* rule = v.rule ? FindRule(problem.rulebook, *v.rule) : nullptr;
        const int back = rule != nullptr ? NotesBackAt(*rule, judged) : 0;
        if (judged - back >= start) check.violations.push_back(v);
    }
    return check;
}

}  // namespace discant
