#include "engine/explain.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "engine/rule_tests.h"
#include "engine/rulebook_modes.h"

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
    bool onlyNarrows = false;  // see OnlyNarrows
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

// The counts of an explanation: the piece as it is (item 0), then each change. They are
// independent, so they are shared out among the processor's cores, each thread taking the next
// item not yet taken: an explanation counts some twenty-five times and must not hold up the
// window. A change that can only narrow the search waits for the piece's own count and is not
// counted when the piece has no soprano.
struct Tally {
    const SearchProblem& problem;
    const std::atomic<bool>* abandoned;
    std::vector<Change> changes;  // item i > 0 is changes[i - 1]
    std::vector<LineCount> counts = std::vector<LineCount>(changes.size() + 1, 0);
    int reach = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<int> pieceCounted{0};  // 0 not yet, 1 without a soprano, 2 with

    void Work(RuleTests& tests) {
        for (std::size_t i = next++; i < counts.size(); i = next++) {
            if (abandoned != nullptr && *abandoned) {
                pieceCounted = 1;  // nobody waits for a count that never comes
                return;
            }
            if (i == 0) {
                try {
                    LineCounter counter(problem, &tests);
                    counts[0] = counter.Sopranos();
                    reach = counts[0] > 0 ? problem.length : counter.Reach();
                } catch (...) {
                    pieceCounted = 1;  // nobody waits for a count that never comes
                    throw;
                }
                pieceCounted = counts[0] > 0 ? 2 : 1;
                continue;
            }
            if (changes[i - 1].onlyNarrows) {
                while (pieceCounted == 0) std::this_thread::yield();
                if (pieceCounted == 1) continue;
            }
            counts[i] = LineCounter(Changed(problem, changes[i - 1]), &tests).Sopranos();
        }
    }

    // Works on this thread (whose verdicts are `tests`) and on helpers with verdicts of their own.
    void Run(RuleTests& tests) {
        const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
        std::vector<std::future<void>> running;
        for (unsigned h = 0; h < helpers; ++h) {
            try {
                running.push_back(std::async(std::launch::async, [this] {
                    RuleTests own(problem);
                    Work(own);
                }));
            } catch (const std::system_error&) {
                break;  // no more threads to be had: fewer share the work
            }
        }
        Work(tests);
        for (auto& done : running) done.get();
    }
};

}  // namespace

Explanation Explain(const SearchProblem& problem, const std::atomic<bool>* abandoned) {
    std::vector<Change> changes;
    for (const RuleEntry& rule : RulesOf(problem.rulebook)) {
        if (rule.role == RuleRole::Inert) continue;
        changes.push_back({&rule, kModal, OnlyNarrows(rule, !RuleOn(problem.rules, rule.number))});
    }
    for (std::int16_t mode = kMajor; mode <= kPenta; ++mode)
        if (mode != problem.keyModeNumber && ModeOffered(problem.rulebook, mode))
            changes.push_back({nullptr, mode});
    // The heavy counts first, so that the threads finish together.
    std::stable_sort(changes.begin(), changes.end(), [&](const Change& a, const Change& b) {
        return Weight(a, problem) > Weight(b, problem);
    });
    Tally tally{problem, abandoned, changes};
    RuleTests tests(problem);
    tally.Run(tests);

    Explanation out;
    out.count = tally.counts[0];
    out.solvable = out.count > 0;
    out.reach = tally.reach;
    out.noIntervalAllowed = NoIntervalAllowed(problem);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const LineCount count = tally.counts[i + 1];
        if (count == 0) continue;
        if (changes[i].rule != nullptr) {
            const auto& on = problem.rules[static_cast<std::size_t>(changes[i].rule->number)];
            out.relaxations.push_back({changes[i].rule->number, on == 0, count});
        } else {
            out.modes.push_back({changes[i].mode, count});
        }
    }
    std::sort(out.relaxations.begin(), out.relaxations.end(),
              [](const Relaxation& a, const Relaxation& b) { return a.rule < b.rule; });
    std::sort(out.modes.begin(), out.modes.end(),
              [](const ModeCount& a, const ModeCount& b) { return a.mode < b.mode; });
    return out;
}

}  // namespace discant
