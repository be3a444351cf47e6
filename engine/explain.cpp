#include "engine/explain.h"

#include <algorithm>
#include <atomic>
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

// Whether switching the rule on (or off) can only take sopranos away: a requirement added, or a
// permission withdrawn. Where there is no soprano, such a change has none either.
bool OnlyNarrows(const RuleEntry& rule, bool switchingOn) {
    switch (rule.role) {
        case RuleRole::Requires:
            return switchingOn == (rule.whenOff != WhenOff::NothingPasses);
        case RuleRole::Allows:
            return !switchingOn;
        default:
            return false;
    }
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

// Roughly how much a change widens the search, for the order in which the threads take them:
// a new memory for the whole line, or a note test lifted (or a permission granted) at every
// position, multiplies the states; another mode needs verdicts of its own.
int Weight(const Change& change, const SearchProblem& problem) {
    if (change.rule == nullptr) return 1;
    const RuleEntry& rule = *change.rule;
    const bool switchingOn = !RuleOn(problem.rules, rule.number);
    if (rule.looks == RuleLooks::WholeLine && switchingOn) return 3;
    if (rule.looks == RuleLooks::Note && rule.where == RuleWhere::Everywhere &&
        switchingOn == (rule.role == RuleRole::Allows))
        return 2;
    return 0;
}

// Counts changes, taking the next one not yet taken, until none is left. The switch changes
// share the verdicts of the rules' tests in `tests`, which belong to this thread alone.
void CountChanges(const SearchProblem& problem, const std::vector<Change>& changes,
                  std::atomic<std::size_t>& next, std::vector<LineCount>& counts,
                  RuleTests& tests) {
    for (std::size_t i = next++; i < changes.size(); i = next++)
        counts[i] = LineCounter(Changed(problem, changes[i]), &tests).Sopranos();
}

// The counts of all changes. They are independent, so they are shared out among the processor's
// cores: an explanation counts some twenty-five times and must not hold up the window.
std::vector<LineCount> CountAll(const SearchProblem& problem, const std::vector<Change>& changes,
                                RuleTests& tests) {
    std::vector<LineCount> counts(changes.size(), 0);
    std::atomic<std::size_t> next{0};
    auto helper = [&] {
        RuleTests own(problem);
        CountChanges(problem, changes, next, counts, own);
    };
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
    std::vector<std::future<void>> running;
    for (unsigned h = 0; h < helpers; ++h) {
        try {
            running.push_back(std::async(std::launch::async, helper));
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer share the work
        }
    }
    CountChanges(problem, changes, next, counts, tests);
    for (auto& done : running) done.get();
    return counts;
}

}  // namespace

Explanation Explain(const SearchProblem& problem) {
    Explanation out;
    RuleTests tests(problem);
    LineCounter counter(problem, &tests);
    out.count = counter.Sopranos();
    out.solvable = out.count > 0;
    out.reach = out.solvable ? problem.length : counter.Reach();
    std::vector<Change> changes;
    for (const RuleEntry& rule : RulesOf(problem.rulebook)) {
        const bool on = RuleOn(problem.rules, rule.number);
        if (rule.role == RuleRole::Inert || (!out.solvable && OnlyNarrows(rule, !on))) continue;
        changes.push_back({&rule, kModal});
    }
    for (std::int16_t mode = kMajor; mode <= kPenta; ++mode)
        if (mode != problem.keyModeNumber) changes.push_back({nullptr, mode});
    // The heavy counts first, so that the threads finish together.
    std::stable_sort(changes.begin(), changes.end(), [&](const Change& a, const Change& b) {
        return Weight(a, problem) > Weight(b, problem);
    });
    const std::vector<LineCount> counts = CountAll(problem, changes, tests);

    out.noIntervalAllowed = NoIntervalAllowed(problem);
    for (std::size_t i = 0; i < changes.size(); ++i) {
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
    std::sort(out.modes.begin(), out.modes.end(),
              [](const ModeCount& a, const ModeCount& b) { return a.mode < b.mode; });
    return out;
}

}  // namespace discant
