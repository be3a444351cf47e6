#include "engine/rule_tests.h"

#include <bit>
#include <cassert>

namespace discant {

namespace {

bool SameWidening(const SearchProblem& a, const SearchProblem& b) {
    for (const RuleEntry& rule : RulesOf(a.rulebook)) {
        if (rule.role == RuleRole::Widens &&
            RuleOn(a.rules, rule.number) != RuleOn(b.rules, rule.number))
            return false;
    }
    return true;
}

}  // namespace

HarmonyTable::HarmonyTable(const SearchProblem& problem, const ModeSpelling& spelling) {
    // Only the Textbook rules judge intervals by their spelling.
    if (problem.rulebook != Rulebook::Textbook) return;
    cantus_ = &problem.cantus;
    spelling_ = &spelling;
    table_.resize(kPositions);
}

RuleTests::RuleTests(const SearchProblem& problem)
    : problem_(problem),
      spelling_(SpellingOf(problem)),
      harmony_(problem_, spelling_),
      rules_(RulesOf(problem.rulebook)),
      byRule_(rules_.size()) {}

bool RuleTests::Serves(const SearchProblem& problem) const {
    return problem.rulebook == problem_.rulebook && problem.length == problem_.length &&
           problem.cantus == problem_.cantus && problem.keyNumber == problem_.keyNumber &&
           problem.keyModeNumber == problem_.keyModeNumber && SameWidening(problem, problem_);
}

CandidateMask RuleTests::Passing(const RuleEntry& rule, int b, int prev1, CandidateMask among) {
    assert(&rule >= rules_.data() && &rule < rules_.data() + rules_.size());
    std::vector<Verdict>& row =
        byRule_[static_cast<std::size_t>(&rule - rules_.data())][static_cast<std::size_t>(b)];
    if (row.empty()) row.resize(prev1 == kNoNote ? 1 : kCandidates);
    assert((prev1 == kNoNote) == (row.size() == 1));
    Verdict& verdict = row[prev1 == kNoNote ? 0 : static_cast<std::size_t>(prev1 - RND_MIN)];
    for (CandidateMask m = among & ~verdict.asked; m != 0; m &= m - 1) {
        const int x = RND_MIN + std::countr_zero(m);
        if (rule.note({problem_, spelling_, b, x, prev1, kNoNote, &harmony_}))
            verdict.passed |= CandidateBit(x);
    }
    verdict.asked |= among;
    return verdict.passed & among;
}

}  // namespace discant
