/*
 * Remembers the verdicts of the rules' note tests, so that searches differing only in ordinary
 * switches can share them. Serves tells whether a stored set still fits a problem; Passing then
 * answers for a whole mask of candidates, running a test only on those not yet asked about.
 * HarmonyTable supplies spelled intervals to the tests.
 */
#include "engine/rule_tests.h"

#include <bit>
#include <cassert>

namespace discant {

namespace {

// Walks a's rules only, so Serves compares the rulebooks first.
bool SameWidening(const SearchProblem& a, const SearchProblem& b) {
    for (const RuleEntry& rule : RulesOf(a.rulebook)) {
        if (rule.role == RuleRole::Widens &&
            RuleOn(a.rules, rule.number) != RuleOn(b.rules, rule.number))
            return false;
    }
    return true;
}

}  // namespace

// Under another rulebook the table stays unfilled, and NoteFacts::Against works out each interval
// directly.
HarmonyTable::HarmonyTable(const SearchProblem& problem, const ModeSpelling& spelling) {
    // Only the Textbook rules judge intervals by their spelling.
    if (problem.rulebook != Rulebook::Textbook) return;
    cantus_ = &problem.cantus;
    spelling_ = &spelling;
    table_.resize(kPositions);
}

// harmony_ keeps pointers, so it is given the members problem_ and spelling_, not the argument;
// both must stay declared before it.
RuleTests::RuleTests(const SearchProblem& problem)
    : problem_(problem),
      spelling_(SpellingOf(problem)),
      harmony_(problem_, spelling_),
      rules_(RulesOf(problem.rulebook)),
      alone_(rules_.size() * kPositions),
      afterNote_(rules_.size() * kPositions) {}

bool RuleTests::Serves(const SearchProblem& problem) const {
    return problem.rulebook == problem_.rulebook && problem.length == problem_.length &&
           problem.cantus == problem_.cantus && problem.keyNumber == problem_.keyNumber &&
           problem.keyModeNumber == problem_.keyModeNumber && problem.below == problem_.below &&
           problem.writtenPcs == problem_.writtenPcs && problem.written == problem_.written &&
           SameWidening(problem, problem_);
}

std::size_t RuleTests::At(const RuleEntry& rule, int b) const {
    assert(&rule >= rules_.data() && &rule < rules_.data() + rules_.size());
    return static_cast<std::size_t>(&rule - rules_.data()) * kPositions +
           static_cast<std::size_t>(b);
}

CandidateMask RuleTests::Passing(const RuleEntry& rule, int b, int prev1, CandidateMask among) {
    const std::size_t at = At(rule, b);
    Verdict* verdict = &alone_[at];
    if (prev1 != kNoNote) {
        std::vector<Verdict>& row = afterNote_[at];
        if (row.empty()) row.resize(kCandidates);
        verdict = &row[static_cast<std::size_t>(prev1 - RND_MIN)];
    }
    for (CandidateMask m = among & ~verdict->asked; m != 0; m &= m - 1) {
        const int x = RND_MIN + std::countr_zero(m);
        // The note two back is withheld because verdicts are filed by prev1 alone.
        if (rule.note({problem_, spelling_, b, x, prev1, kNoNote, &harmony_}))
            verdict->passed |= CandidateBit(x);
    }
    // Failures are recorded too: with asked 0110 and among 0011, only bit 0 is tested, and asked
    // becomes 0111.
    verdict->asked |= among;
    return verdict->passed & among;
}

}  // namespace discant
