#pragma once

// The verdicts of the rules' own tests on the candidates, kept for one cantus in one key and
// mode. A verdict does not depend on which rules are switched on, only on the widening switches
// that some tests read, so the many counts of one explanation, which differ in a single switch,
// ask each test about each note once.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/candidates.h"

namespace discant {

// The spelled interval of every candidate against the cantus at every position: the rules ask
// for them many times over.
class HarmonyTable {
  public:
    // Keeps references to both.
    HarmonyTable(const SearchProblem& problem, const ModeSpelling& spelling);
    HarmonyTable(const HarmonyTable&) = delete;
    HarmonyTable& operator=(const HarmonyTable&) = delete;

    bool Filled() const { return spelling_ != nullptr; }
    // Each interval is spelled the first time it is asked for.
    const SpelledInterval& At(int position, int pitch) const {
        const auto b = static_cast<std::size_t>(position);
        const auto i = static_cast<std::size_t>(pitch - RND_MIN);
        if (((known_[b] >> i) & 1) == 0) {
            table_[b][i] = IntervalBetween(*spelling_, (*cantus_)[b], pitch);
            known_[b] |= std::uint64_t{1} << i;
        }
        return table_[b][i];
    }

  private:
    const std::array<std::int16_t, kPositions>* cantus_ = nullptr;
    const ModeSpelling* spelling_ = nullptr;  // none: the rulebook does not spell
    mutable std::vector<std::array<SpelledInterval, kCandidates>> table_;
    mutable std::array<std::uint64_t, kPositions> known_{};
};

inline SpelledInterval NoteFacts::Against(int position, int soprano) const {
    if (harmony != nullptr && harmony->Filled() && IsCandidate(soprano))
        return harmony->At(position, soprano);
    return IntervalBetween(spelling, Cf(position), soprano);
}

class RuleTests {
  public:
    explicit RuleTests(const SearchProblem& problem);
    RuleTests(const RuleTests&) = delete;
    RuleTests& operator=(const RuleTests&) = delete;

    // Whether the verdicts hold for `problem`: the same cantus, key, mode and rulebook, and the
    // same widening switches.
    bool Serves(const SearchProblem& problem) const;

    // The candidates among `among` that the rule's test passes at position b after the soprano
    // note `prev1` (kNoNote for a test of the note alone).
    CandidateMask Passing(const RuleEntry& rule, int b, int prev1, CandidateMask among);

    const ModeSpelling& Spelling() const { return spelling_; }
    const HarmonyTable& Harmony() const { return harmony_; }

  private:
    struct Verdict {
        CandidateMask asked = 0, passed = 0;
    };
    // By rule and position: the verdicts on the note alone, and (made when first asked for) a row
    // by the note before.
    std::size_t At(const RuleEntry& rule, int b) const;

    SearchProblem problem_;
    ModeSpelling spelling_;
    HarmonyTable harmony_;
    std::span<const RuleEntry> rules_;
    std::vector<Verdict> alone_;
    std::vector<std::vector<Verdict>> afterNote_;
};

}  // namespace discant
