#include "engine/explain.h"

#include <algorithm>

namespace discant {

namespace {

bool NoIntervalAllowed(const SearchProblem& problem) {
    for (int b = 1; b <= problem.length; ++b) {
        bool applies = false, anyOn = false;
        for (const RuleEntry& rule : RulesOf(problem.rulebook)) {
            if (rule.role != RuleRole::Allows || !AppliesAt(rule, b, problem.length)) continue;
            applies = true;
            anyOn = anyOn || RuleOn(problem.rules, rule.number);
        }
        if (applies && !anyOn) return true;
    }
    return false;
}

}  // namespace

Explanation Explain(const SearchProblem& problem) {
    Explanation out;
    LineCounter counter(problem);
    out.count = counter.Sopranos();
    out.solvable = out.count > 0;
    out.reach = out.solvable ? problem.length : counter.Reach();
    out.noIntervalAllowed = NoIntervalAllowed(problem);

    for (const RuleEntry& rule : RulesOf(problem.rulebook)) {
        if (rule.role == RuleRole::Inert) continue;
        SearchProblem changed = problem;
        auto& on = changed.rules[static_cast<std::size_t>(rule.number)];
        on = on != 0 ? 0 : 1;
        const LineCount count = LineCounter(changed).Sopranos();
        if (count > 0) out.relaxations.push_back({rule.number, on != 0, count});
    }
    std::sort(out.relaxations.begin(), out.relaxations.end(),
              [](const Relaxation& a, const Relaxation& b) { return a.rule < b.rule; });

    for (std::int16_t mode = kMajor; mode <= kPenta; ++mode) {
        if (mode == problem.keyModeNumber) continue;
        SearchProblem changed = problem;
        changed.keyModeNumber = mode;
        const LineCount count = LineCounter(changed).Sopranos();
        if (count > 0) out.modes.push_back({mode, count});
    }
    return out;
}

}  // namespace discant
