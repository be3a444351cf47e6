#pragma once

// The candidate pitches of the search as bits: pitch RND_MIN + i is bit i of a 64-bit mask.
// A position's admissible set is the AND of masks that depend on the position alone and masks
// that depend on the soprano notes before it.

#include <array>
#include <cstdint>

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

// What the search needs to know of a piece: the cantus, the key and the switches in force.
struct SearchProblem {
    std::array<std::int16_t, kPositions> cantus{};  // cf(1)..cf(length); index 0 unused
    int length = 0;
    std::int16_t keyNumber = 0;
    std::int16_t keyModeNumber = kModal;
    RuleSwitchSet rules{};
};

// The problem of the composition's cantus 1..lengthOfPiece under `rules`.
SearchProblem ProblemOf(const Composition& c, const RuleSwitchSet& rules);

class CandidateMasks {
  public:
    explicit CandidateMasks(const SearchProblem& problem);

    // The candidates that pass every test in force at position b (1..length), given the soprano
    // pitches s(b-1) and s(b-2), which are candidates or kNoNote where b is too small to have
    // them.
    CandidateMask Admissible(int b, int prev1, int prev2) const;

  private:
    std::array<std::int16_t, kPositions> cantus_;
    int length_;
    std::array<CandidateMask, kPositions> positionMask_{};
    const std::array<CandidateMask, kCandidates>* stepMask_;     // rules 15, 16, 17
    const std::array<CandidateMask, kCandidates>* twoBackMask_;  // rules 2, 4
    bool recoverLeaps_, approachPenultimate_, approachLast_, directOctaves_, directFifths_;
};

}  // namespace discant
