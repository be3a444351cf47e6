#include "tests/support/literal_search.h"

namespace discant::testing {

bool LiteralAccepts(const SearchProblem& p, const std::array<std::int16_t, kPositions>& s, int b,
                    int x) {
    auto on = [&](int rule) { return RuleOn(p.rules, rule); };
    auto cf = [&](int position) -> int { return p.cantus[static_cast<std::size_t>(position)]; };
    auto sp = [&](int position) -> int { return s[static_cast<std::size_t>(position)]; };
    const int L = p.length;
    const ScaleContext scale{static_cast<std::int16_t>(b), static_cast<std::int16_t>(L),
                             p.keyNumber, p.keyModeNumber};

    if (b == 1) {
        if (!on(kHRulesBeginOn135)) return true;
        if (!HRulesBeginOn135(cf(1), x)) return false;
        if (on(kMRulesNoChrom) && !MRulesNoChrom(x, scale)) return false;
        return true;
    }
    if (b < L) {
        const bool plus = on(kHRulesPlusOct);
        const bool passes = (on(kHRulesUnisons) && HRulesUnisons(cf(b), x)) ||
                            (on(kHRulesAll3RDS) && HRulesAll3RDS(cf(b), x, plus)) ||
                            (on(kHRulesm6ths) && HRulesm6ths(cf(b), x, plus)) ||
                            (on(kHRulesM6ths) && HRulesM6ths(cf(b), x, plus)) ||
                            (on(kHRulesPerf5THS) && HRulesPerf5THS(cf(b), x, plus)) ||
                            (on(kHRulesOctaves) && HRulesOctaves(cf(b), x));
        if (!passes) return false;
    } else {
        if (!on(kHRulesEndOn135)) return false;
        if (!HRulesEndOn135(cf(L), x)) return false;
    }
    if (on(kMRulesNoSkipOctPlus) && !MRulesNoSkipOctPlus(sp(b - 1), x)) return false;
    if (on(kMRulesNoTrit) && !MRulesNoTrit(sp(b - 1), x)) return false;
    if (on(kMRulesNo7ths) && !MRulesNo7ths(sp(b - 1), x)) return false;
    if (on(kMRulesNoChrom) && !MRulesNoChrom(x, scale)) return false;
    if (on(kNoDirectOctaves) && !NoDirectOctaves(cf(b - 1), sp(b - 1), cf(b), x)) return false;
    if (on(kNoDirect5ths) && !NoDirect5ths(cf(b - 1), sp(b - 1), cf(b), x)) return false;
    if (on(kNoCrossVoices) && !NoCrossVoices(cf(b), x)) return false;
    if (b >= 3) {
        if (on(kMRulesNo2ConSkips) && !MRulesNo2ConSkips(sp(b - 2), x)) return false;
        if (on(kMRulesRecoverLeaps) && !MRulesRecoverLeaps(sp(b - 2), sp(b - 1))) return false;
        if (on(kMRulesNoReptPats) && !MRulesNoReptPats(sp(b - 2), x)) return false;
    }
    if (b == L - 1 && on(kMRules3Last) && !MRules3Last(sp(b - 1), x)) return false;
    if (b == L && on(kMRules2Last) && !MRules2Last(sp(b - 1), x)) return false;
    return true;
}

LiteralOutcome LiteralSearch(const SearchProblem& problem, RandomSource& random) {
    LiteralOutcome outcome;
    std::array<int, kPositions> count{};
    std::array<std::array<bool, RND_MAX>, kPositions> tried{};
    const int L = problem.length;
    int b = 1;
    while (b <= L) {
        const auto at = static_cast<std::size_t>(b);
        if (count[at] == kCandidates) {
            tried[at] = {};
            count[at] = 0;
            b -= 1;
            if (b == 0) return outcome;
            continue;
        }
        const int x = GetARandomNote(random, RND_MIN, RND_MAX);
        ++outcome.draws;
        if (tried[at][static_cast<std::size_t>(x)]) continue;
        tried[at][static_cast<std::size_t>(x)] = true;
        count[at] += 1;
        if (!LiteralAccepts(problem, outcome.soprano, b, x)) continue;
        outcome.soprano[at] = static_cast<std::int16_t>(x);
        b += 1;
    }
    outcome.complete = true;
    return outcome;
}

}  // namespace discant::testing
