#include "engine/candidates.h"

#include <cstdlib>

#include "model/spelling.h"

namespace discant {

namespace {

using MaskTable = std::array<CandidateMask, kCandidates>;

// Masks of the candidates x that a predicate accepts after the earlier pitch RND_MIN + i.
template <typename Accepts>
constexpr MaskTable MaskTableOf(Accepts accepts) {
    MaskTable table{};
    for (int i = 0; i < kCandidates; ++i) {
        for (int j = 0; j < kCandidates; ++j) {
            if (accepts(RND_MIN + i, RND_MIN + j))
                table[static_cast<std::size_t>(i)] |= CandidateMask{1} << j;
        }
    }
    return table;
}

constexpr int Distance(int a, int b) {
    return a > b ? a - b : b - a;
}

// Steps from the previous note, by the switches of rules 15, 16 and 17 (bits 0, 1, 2).
constexpr std::array<MaskTable, 8> kStepMasks = [] {
    std::array<MaskTable, 8> tables{};
    for (int combo = 0; combo < 8; ++combo) {
        tables[static_cast<std::size_t>(combo)] = MaskTableOf([combo](int earlier, int x) {
            const int step = Distance(earlier, x);
            if ((combo & 1) && step > 12) return false;
            if ((combo & 2) && step == 6) return false;
            if ((combo & 4) && (step == 10 || step == 11)) return false;
            return true;
        });
    }
    return tables;
}();

// Skips from the note two back, by the switches of rules 2 and 4 (bits 0, 1).
constexpr std::array<MaskTable, 4> kTwoBackMasks = [] {
    std::array<MaskTable, 4> tables{};
    for (int combo = 0; combo < 4; ++combo) {
        tables[static_cast<std::size_t>(combo)] = MaskTableOf([combo](int earlier, int x) {
            const int step = Distance(earlier, x);
            if ((combo & 1) && (step > 12 || step == 10 || step == 11)) return false;
            if ((combo & 2) && x == earlier) return false;
            return true;
        });
    }
    return tables;
}();

constexpr MaskTable k3LastMasks = MaskTableOf([](int earlier, int x) {
    const int step = Distance(earlier, x);
    return step == 2 || step == 3 || x == earlier - 1 || x == earlier;
});

constexpr MaskTable k2LastMasks =
    MaskTableOf([](int earlier, int x) { return x == earlier - 2 || x == earlier + 1; });

constexpr std::size_t IndexOf(int pitch) {
    return static_cast<std::size_t>(pitch - RND_MIN);
}

constexpr std::array<CandidateMask, 12> kPitchClassMasks = [] {
    std::array<CandidateMask, 12> masks{};
    for (int x = RND_MIN; x < RND_MAX; ++x)
        masks[static_cast<std::size_t>(PitchClass(x))] |= CandidateBit(x);
    return masks;
}();

CandidateMask ScaleMask(const SearchProblem& problem, int b) {
    const ScaleContext context{static_cast<std::int16_t>(b),
                               static_cast<std::int16_t>(problem.length), problem.keyNumber,
                               problem.keyModeNumber};
    CandidateMask mask = 0;
    for (int pc = 0; pc < 12; ++pc) {
        if (MRulesNoChrom(pc, context)) mask |= kPitchClassMasks[static_cast<std::size_t>(pc)];
    }
    return mask;
}

CandidateMask IntervalsAbove(int cantus, std::initializer_list<int> intervals) {
    CandidateMask mask = 0;
    for (int d : intervals) mask |= CandidateBit(cantus + d);
    return mask;
}

CandidateMask AtOrAbove(int cantus) {
    if (cantus <= RND_MIN) return kAllCandidates;
    if (cantus >= RND_MAX) return 0;
    return kAllCandidates & ~((CandidateMask{1} << (cantus - RND_MIN)) - 1);
}

// The tests that depend on the position alone: harmonic, scale and crossing.
CandidateMask PositionMask(const SearchProblem& p, int b) {
    const RuleSwitchSet& r = p.rules;
    const int cf = p.cantus[static_cast<std::size_t>(b)];
    const CandidateMask scale = RuleOn(r, kMRulesNoChrom) ? ScaleMask(p, b) : kAllCandidates;
    if (b == 1) {
        // With rule 1 off no test applies at the first position, the scale included.
        if (!RuleOn(r, kHRulesBeginOn135)) return kAllCandidates;
        return IntervalsAbove(cf, {4, 7, 12}) & scale;
    }
    CandidateMask harmonic = 0;
    if (b < p.length) {
        const bool plusOctave = RuleOn(r, kHRulesPlusOct);
        if (RuleOn(r, kHRulesUnisons)) harmonic |= IntervalsAbove(cf, {0});
        if (RuleOn(r, kHRulesAll3RDS)) harmonic |= IntervalsAbove(cf, {4});
        if (RuleOn(r, kHRulesm6ths)) harmonic |= IntervalsAbove(cf, {8});
        if (RuleOn(r, kHRulesM6ths)) harmonic |= IntervalsAbove(cf, {9});
        if (RuleOn(r, kHRulesPerf5THS)) harmonic |= IntervalsAbove(cf, {7});
        if (RuleOn(r, kHRulesOctaves)) harmonic |= IntervalsAbove(cf, {12});
        if (plusOctave) {
            if (RuleOn(r, kHRulesAll3RDS)) harmonic |= IntervalsAbove(cf, {16});
            if (RuleOn(r, kHRulesm6ths)) harmonic |= IntervalsAbove(cf, {20});
            if (RuleOn(r, kHRulesM6ths)) harmonic |= IntervalsAbove(cf, {21});
            if (RuleOn(r, kHRulesPerf5THS)) harmonic |= IntervalsAbove(cf, {19});
        }
    } else if (RuleOn(r, kHRulesEndOn135)) {
        // With rule 6 off nothing may end the piece.
        harmonic = IntervalsAbove(cf, {4, 7, 12});
    }
    const CandidateMask crossing = RuleOn(r, kNoCrossVoices) ? AtOrAbove(cf) : kAllCandidates;
    return harmonic & scale & crossing;
}

}  // namespace

SearchProblem ProblemOf(const Composition& c, const RuleSwitchSet& rules) {
    SearchProblem problem;
    problem.length = c.lengthOfPiece;
    for (int p = 1; p <= c.lengthOfPiece && p < kPositions; ++p) {
        problem.cantus[static_cast<std::size_t>(p)] =
            c.note[static_cast<std::size_t>(p)][kCantus].pitch;
    }
    problem.keyNumber = c.keyNumber;
    problem.keyModeNumber = c.keyModeNumber;
    problem.rules = rules;
    return problem;
}

CandidateMasks::CandidateMasks(const SearchProblem& problem)
    : cantus_(problem.cantus), length_(problem.length) {
    const RuleSwitchSet& r = problem.rules;
    for (int b = 1; b <= problem.length; ++b)
        positionMask_[static_cast<std::size_t>(b)] = PositionMask(problem, b);
    const int stepCombo = (RuleOn(r, kMRulesNoSkipOctPlus) ? 1 : 0) |
                          (RuleOn(r, kMRulesNoTrit) ? 2 : 0) | (RuleOn(r, kMRulesNo7ths) ? 4 : 0);
    const int twoBackCombo =
        (RuleOn(r, kMRulesNo2ConSkips) ? 1 : 0) | (RuleOn(r, kMRulesNoReptPats) ? 2 : 0);
    stepMask_ = &kStepMasks[static_cast<std::size_t>(stepCombo)];
    twoBackMask_ = &kTwoBackMasks[static_cast<std::size_t>(twoBackCombo)];
    recoverLeaps_ = RuleOn(r, kMRulesRecoverLeaps);
    approachPenultimate_ = RuleOn(r, kMRules3Last);
    approachLast_ = RuleOn(r, kMRules2Last);
    directOctaves_ = RuleOn(r, kNoDirectOctaves);
    directFifths_ = RuleOn(r, kNoDirect5ths);
}

CandidateMask CandidateMasks::Admissible(int b, int prev1, int prev2) const {
    CandidateMask mask = positionMask_[static_cast<std::size_t>(b)];
    if (b == 1 || mask == 0) return mask;

    mask &= (*stepMask_)[IndexOf(prev1)];

    // Direct motion: both voices moving the same way into an octave or a fifth.
    const int cfNow = cantus_[static_cast<std::size_t>(b)];
    const int cfBefore = cantus_[static_cast<std::size_t>(b - 1)];
    if (cfNow != cfBefore) {
        const bool cantusRises = cfNow > cfBefore;
        auto forbidDirect = [&](int interval) {
            const int x = cfNow + interval;
            if (cantusRises ? x > prev1 : x < prev1) mask &= ~CandidateBit(x);
        };
        if (directOctaves_) forbidDirect(12);
        if (directFifths_) forbidDirect(7);
    }

    if (b >= 3) {
        if (recoverLeaps_ && prev1 - prev2 > 5) return 0;
        mask &= (*twoBackMask_)[IndexOf(prev2)];
    }
    if (b == length_ - 1 && approachPenultimate_) mask &= k3LastMasks[IndexOf(prev1)];
    if (b == length_ && approachLast_) mask &= k2LastMasks[IndexOf(prev1)];
    return mask;
}

}  // namespace discant
