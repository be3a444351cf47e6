#pragma once

// The candidate pitches of the search as bits: pitch RND_MIN + i is bit i of a 64-bit mask.
// A position's admissible set is the AND of masks derived from the rule catalogue: masks that
// depend on the position alone, and masks that depend on the soprano notes before it.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/mode_spelling.h"
#include "engine/rule_catalogue.h"
#include "engine/rules.h"
#include "model/composition.h"

namespace discant {

inline constexpr int RND_MIN = 33;                     // lowest candidate
inline constexpr int RND_MAX = 92;                     // one above the highest candidate
inline constexpr int kCandidates = RND_MAX - RND_MIN;  // 59
inline constexpr int kNoNote = 0;  // the pitch standing for "no soprano note here yet"

using CandidateMask = std::uint64_t;
inline constexpr CandidateMask kAllCandidates = (CandidateMask{1} << kCandidates) - 1;

constexpr bool IsCandidate(int pitch) {
    return pitch >= RND_MIN && pitch < RND_MAX;
}
constexpr CandidateMask CandidateBit(int pitch) {
    return IsCandidate(pitch) ? CandidateMask{1} << (pitch - RND_MIN) : 0;
}

// What the search needs to know of a piece: the cantus, the key, the rulebook and its switches.
struct SearchProblem {
    std::array<std::int16_t, kPositions> cantus{};  // cf(1)..cf(length); index 0 unused
    int length = 0;
    std::int16_t keyNumber = 0;
    std::int16_t keyModeNumber = kModal;
    RuleSwitchSet rules{};
    Rulebook rulebook = Rulebook::Classic;
};

// The problem of the composition's cantus 1..lengthOfPiece under `rules` of `rulebook`.
SearchProblem ProblemOf(const Composition& c, const RuleSwitchSet& rules,
                        Rulebook rulebook = Rulebook::Classic);

// The spelled interval of every candidate against the cantus at every position, made once per
// problem: the rules ask for them many times over.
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
    mutable std::array<std::array<SpelledInterval, kCandidates>, kPositions> table_;
    mutable std::array<std::uint64_t, kPositions> known_{};
};

// The candidates later notes that a pitch-pair test accepts, by the earlier note's index.
using PairTable = std::array<CandidateMask, kCandidates>;

class CandidateMasks {
  public:
    explicit CandidateMasks(const SearchProblem& problem);

    // The candidates that pass every test in force at position b (1..length), given the soprano
    // pitches s(b-1) and s(b-2), which are candidates or kNoNote where b is too small to have
    // them. Rules that look at the whole line so far are left to the caller.
    CandidateMask Admissible(int b, int prev1, int prev2) const;

    const SearchProblem& Problem() const { return problem_; }
    const ModeSpelling& Spelling() const { return spelling_; }
    const HarmonyTable& Harmony() const { return harmony_; }

  private:
    static constexpr int kMaxTests = 8;
    struct Position {
        CandidateMask notes = 0;                              // the tests of the note alone
        const PairTable* step = nullptr;                      // by s(b-1)
        const PairTable* twoBack = nullptr;                   // by s(b-2)
        const PairTable* previousStep = nullptr;              // by s(b-2), the bit of s(b-1)
        const std::vector<CandidateMask>* three = nullptr;    // by s(b-2) and s(b-1)
        std::array<const RuleEntry*, kMaxTests> stepTests{};  // read the problem: per s(b-1)
        int stepTestCount = 0;
        std::array<const RuleEntry*, kMaxTests> threeTests{};  // per state
        int threeTestCount = 0;
    };

    CandidateMask StepTests(int b, int prev1) const;

    SearchProblem problem_;
    ModeSpelling spelling_;
    HarmonyTable harmony_;
    std::array<Position, kPositions> positions_{};
    // The step tests that read the problem, evaluated once per position and previous note.
    mutable std::array<std::array<CandidateMask, kCandidates>, kPositions> stepCache_{};
    mutable std::array<std::uint64_t, kPositions> stepCached_{};
};

}  // namespace discant
