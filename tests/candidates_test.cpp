/*
 * Checks the bit masks of admissible candidates against a second, one-by-one judgement of the same
 * problem. For a position and the notes before it the masks give one set of bits, and each
 * candidate's bit must agree with the literal test. One test samples random problems, one goes
 * through every context at two positions, and one pins a plain case by its known result.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/candidates.h"
#include "tests/support/literal_search.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

using testing::LiteralAccepts;

// The masks must admit exactly the candidates that the one-by-one tests accept, under every mix
// of switches, modes, keys and positions.
TEST(CandidateMasks, AdmitExactlyWhatThePredicatesAccept) {
    // A fixed seed, so the trial number in a failure message leads back to the same problem.
    std::mt19937 gen(20261216);
    for (int trial = 0; trial < 400; ++trial) {
        const SearchProblem problem = testing::RandomProblem(gen);
        const CandidateMasks masks(problem);
        // The distribution includes its upper end, while the loops stop short of RND_MAX; hence
        // the - 1.
        std::uniform_int_distribution<int> candidate(RND_MIN, RND_MAX - 1);
        for (int b = 1; b <= problem.length; ++b) {
            // The first position has no notes before it, so one context covers it; later ones get
            // thirty random contexts.
            for (int context = 0; context < (b == 1 ? 1 : 30); ++context) {
                std::array<std::int16_t, kPositions> soprano{};
                const int prev1 = b >= 2 ? candidate(gen) : kNoNote;
                const int prev2 = b >= 3 ? candidate(gen) : kNoNote;
                // The same notes go to both sides: as arguments to the masks and, at b - 1 and b -
                // 2, in the array the literal test reads.
                if (b >= 2) soprano[b - 1] = static_cast<std::int16_t>(prev1);
                if (b >= 3) soprano[b - 2] = static_cast<std::int16_t>(prev2);
                const CandidateMask admissible = masks.Admissible(b, prev1, prev2);
                for (int x = RND_MIN; x < RND_MAX; ++x) {
                    ASSERT_EQ((admissible & CandidateBit(x)) != 0,
                              LiteralAccepts(problem, soprano, b, x))
                        << "trial " << trial << " position " << b << " of " << problem.length
                        << " candidate " << x << " after " << prev1 << ", " << prev2;
                }
            }
        }
    }
}

// Every (s(b-1), s(b-2)) pair at one position, where direct motion and the final approach meet.
TEST(CandidateMasks, AgreeOnEveryContextOfThePenultimateAndLastPositions) {
    SearchProblem problem;
    problem.length = 4;
    problem.cantus = {0, 50, 55, 53, 50};
    problem.keyNumber = 2;
    problem.keyModeNumber = kMinor;
    problem.rules = DefaultRuleSwitches();
    const CandidateMasks masks(problem);
    for (int b : {3, 4}) {
        for (int prev1 = RND_MIN; prev1 < RND_MAX; ++prev1) {
            for (int prev2 = RND_MIN; prev2 < RND_MAX; ++prev2) {
                std::array<std::int16_t, kPositions> soprano{};
                soprano[b - 1] = static_cast<std::int16_t>(prev1);
                soprano[b - 2] = static_cast<std::int16_t>(prev2);
                const CandidateMask admissible = masks.Admissible(b, prev1, prev2);
                for (int x = RND_MIN; x < RND_MAX; ++x) {
                    ASSERT_EQ((admissible & CandidateBit(x)) != 0,
                              LiteralAccepts(problem, soprano, b, x))
                        << b << ": " << prev2 << " " << prev1 << " -> " << x;
                }
            }
        }
    }
}

TEST(CandidateMasks, FirstPositionAcceptsAnyCandidateWithRuleOneOff) {
    SearchProblem problem;
    problem.length = 3;
    problem.cantus = {0, 60, 62, 60};
    problem.rules = DefaultRuleSwitches();
    // With no note before it and this switch off, nothing is left to rule a candidate out.
    problem.rules[kHRulesBeginOn135] = 0;
    EXPECT_EQ(CandidateMasks(problem).Admissible(1, kNoNote, kNoNote), kAllCandidates);
}

}  // namespace
}  // namespace discant
