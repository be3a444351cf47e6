#include "engine/violations.h"

#include <cassert>

namespace discant {

namespace {

class PositionCheck {
  public:
    PositionCheck(const SearchProblem& problem, std::span<const std::int16_t> soprano, int b,
                  std::vector<Violation>& out)
        : p_(problem), s_(soprano), b_(b), out_(out) {}

    void Run() {
        const int x = S(b_);
        if (!IsCandidate(x)) Add({}, kRangeId, "outside the candidate range 33-91");
        if (b_ == 1) {
            // With rule 1 off no test applies at the first position.
            if (!On(kHRulesBeginOn135)) return;
            Expect(kHRulesBeginOn135, HRulesBeginOn135(Cf(1), x));
            if (On(kMRulesNoChrom)) Expect(kMRulesNoChrom, MRulesNoChrom(x, Scale()));
            return;
        }
        Harmonic(x);
        const int s1 = S(b_ - 1);
        if (On(kMRulesNoSkipOctPlus)) Expect(kMRulesNoSkipOctPlus, MRulesNoSkipOctPlus(s1, x));
        if (On(kMRulesNoTrit)) Expect(kMRulesNoTrit, MRulesNoTrit(s1, x));
        if (On(kMRulesNo7ths)) Expect(kMRulesNo7ths, MRulesNo7ths(s1, x));
        if (On(kMRulesNoChrom)) Expect(kMRulesNoChrom, MRulesNoChrom(x, Scale()));
        if (On(kNoDirectOctaves))
            Expect(kNoDirectOctaves, NoDirectOctaves(Cf(b_ - 1), s1, Cf(b_), x));
        if (On(kNoDirect5ths)) Expect(kNoDirect5ths, NoDirect5ths(Cf(b_ - 1), s1, Cf(b_), x));
        if (On(kNoCrossVoices)) Expect(kNoCrossVoices, NoCrossVoices(Cf(b_), x));
        if (b_ >= 3) {
            const int s2 = S(b_ - 2);
            if (On(kMRulesNo2ConSkips)) Expect(kMRulesNo2ConSkips, MRulesNo2ConSkips(s2, x));
            if (On(kMRulesRecoverLeaps)) Expect(kMRulesRecoverLeaps, MRulesRecoverLeaps(s2, s1));
            if (On(kMRulesNoReptPats)) Expect(kMRulesNoReptPats, MRulesNoReptPats(s2, x));
        }
        if (b_ == p_.length - 1 && On(kMRules3Last)) Expect(kMRules3Last, MRules3Last(s1, x));
        if (b_ == p_.length && On(kMRules2Last)) Expect(kMRules2Last, MRules2Last(s1, x));
    }

  private:
    void Harmonic(int x) {
        const int cf = Cf(b_);
        if (b_ == p_.length) {
            if (!On(kHRulesEndOn135)) {
                Add({}, kAllowedIntervalsId, "no rule in force allows the last interval");
            } else {
                Expect(kHRulesEndOn135, HRulesEndOn135(cf, x));
            }
            return;
        }
        const bool plusOctave = On(kHRulesPlusOct);
        const bool allowed = (On(kHRulesUnisons) && HRulesUnisons(cf, x)) ||
                             (On(kHRulesAll3RDS) && HRulesAll3RDS(cf, x, plusOctave)) ||
                             (On(kHRulesm6ths) && HRulesm6ths(cf, x, plusOctave)) ||
                             (On(kHRulesM6ths) && HRulesM6ths(cf, x, plusOctave)) ||
                             (On(kHRulesPerf5THS) && HRulesPerf5THS(cf, x, plusOctave)) ||
                             (On(kHRulesOctaves) && HRulesOctaves(cf, x));
        if (!allowed) Add({}, kAllowedIntervalsId, "no allowed interval in force admits it");
    }

    bool On(int rule) const { return RuleOn(p_.rules, rule); }
    int Cf(int position) const { return p_.cantus[static_cast<std::size_t>(position)]; }
    int S(int position) const { return s_[static_cast<std::size_t>(position - 1)]; }
    ScaleContext Scale() const {
        return {static_cast<std::int16_t>(b_), static_cast<std::int16_t>(p_.length), p_.keyNumber,
                p_.keyModeNumber};
    }

    void Expect(int rule, bool satisfied) {
        if (satisfied) return;
        const RuleInfo* info = FindRule(rule);
        assert(info != nullptr);
        Add(rule, info->identifier, info->meaning);
    }
    void Add(std::optional<int> rule, std::string_view id, std::string_view meaning) {
        out_.push_back({b_, rule, id, meaning});
    }

    const SearchProblem& p_;
    std::span<const std::int16_t> s_;
    int b_;
    std::vector<Violation>& out_;
};

}  // namespace

std::vector<Violation> CheckSoprano(const SearchProblem& problem,
                                    std::span<const std::int16_t> soprano) {
    assert(static_cast<int>(soprano.size()) == problem.length);
    std::vector<Violation> violations;
    for (int b = 1; b <= problem.length; ++b) PositionCheck(problem, soprano, b, violations).Run();
    return violations;
}

}  // namespace discant
