#include "engine/explain.h"

#include <algorithm>
#include <future>
#include <thread>

#include "engine/rule_tests.h"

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

// One change to count: a rule switch flipped, or the piece in another key mode.
struct Change {
    const RuleEntry* rule = nullptr;  // none: the mode changes
    std::int16_t mode = kModal;
};

SearchProblem Changed(const SearchProblem& problem, const Change& change) {
    SearchProblem changed = problem;
    if (change.rule != nullptr) {
        auto& on = changed.rules[static_cast<std::size_t>(change.rule->number)];
        on = on != 0 ? 0 : 1;
    } else {
        changed.keyModeNumber = change.mode;
    }
    return changed;
}

// Counts every `stride`-th change from `first` on. The switch changes share one set of verdicts
// of the rules' tests, which a thread keeps to itself.
void CountChanges(const SearchProblem& problem, const std::vector<Change>& changes,
                  std::size_t first, std::size_t stride, std::vector<LineCount>& counts) {
    RuleTests tests(problem);
    for (std::size_t i = first; i < changes.size(); i += stride)
        counts[i] = LineCounter(Changed(problem, changes[i]), &tests).Sopranos();
}

// The counts of all changes. They are independent, so they are shared out among the processor's
// cores: an explanation counts some twenty-five times and must not hold up the window.
std::vector<LineCount> CountAll(const SearchProblem& problem, const std::vector<Change>& changes) {
    std::vector<LineCount> counts(changes.size(), 0);
    const std::size_t stride = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::future<void>> helpers;
    std::size_t share = 1;  // share 0 is this thread's
    for (; share < stride; ++share) {
        try {
            helpers.push_back(std::async(std::launch::async, CountChanges, std::cref(problem),
                                         std::cref(changes), share, stride, std::ref(counts)));
        } catch (const std::system_error&) {
            break;  // no more threads to be had
        }
    }
    for (std::size_t left = share; left < stride; ++left)
        CountChanges(problem, changes, left, stride, counts);
    CountChanges(problem, changes, 0, stride, counts);
    for (auto& helper : helpers) helper.get();
    return counts;
}

}  // namespace

Explanation Explain(const SearchProblem& problem) {
    Explanation out;
    std::vector<Change> changes{{}};  // the problem itself first: a mode change to its own mode
    changes.front().mode = problem.keyModeNumber;
    for (const RuleEntry& rule : RulesOf(problem.rulebook))
        if (rule.role != RuleRole::Inert) changes.push_back({&rule, kModal});
    for (std::int16_t mode = kMajor; mode <= kPenta; ++mode)
        if (mode != problem.keyModeNumber) changes.push_back({nullptr, mode});
    const std::vector<LineCount> counts = CountAll(problem, changes);

    out.count = counts.front();
    out.solvable = out.count > 0;
    out.reach = out.solvable ? problem.length : LineCounter(problem).Reach();
    out.noIntervalAllowed = NoIntervalAllowed(problem);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        if (counts[i] == 0) continue;
        if (changes[i].rule != nullptr) {
            const auto& on = problem.rules[static_cast<std::size_t>(changes[i].rule->number)];
            out.relaxations.push_back({changes[i].rule->number, on == 0, counts[i]});
        } else {
            out.modes.push_back({changes[i].mode, counts[i]});
        }
    }
    std::sort(out.relaxations.begin(), out.relaxations.end(),
              [](const Relaxation& a, const Relaxation& b) { return a.rule < b.rule; });
    return out;
}

}  // namespace discant
