/*
 * Counts how often two searches arrive at each distinct soprano over thousands of seeded runs and
 * compares the two tables with a chi-square homogeneity test. The counting functions build a fresh
 * random source from their seed and key their map by the soprano's notes, so tables from different
 * searches can be compared directly. One test expects the fast and the literal search to agree on
 * the listed cases. The other feeds a differently biased search through the same comparison and
 * expects a rejection, which shows that agreement in the first test is not mere insensitivity.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/search.h"
#include "tests/support/chi_square.h"
#include "tests/support/literal_search.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

using Soprano = std::vector<int>;
using Counts = std::map<Soprano, int>;

// Positions count from 1, so slot 0 is skipped: length 4 copies s[1] to s[4]. The length must be
// below kPositions.
Soprano Head(const std::array<std::int16_t, kPositions>& s, int length) {
    return {s.begin() + 1, s.begin() + 1 + length};
}

Counts FastCounts(const SearchProblem& problem, unsigned seed, int runs) {
    RandomSource random(seed);
    Counts counts;
    for (int i = 0; i < runs; ++i) {
        const SearchOutcome outcome = SearchSoprano(problem, random);
        // An incomplete run fails the test but is still counted, so the table always sums to runs.
        EXPECT_TRUE(outcome.complete);
        counts[Head(outcome.soprano, problem.length)] += 1;
    }
    return counts;
}

Counts LiteralCounts(const SearchProblem& problem, unsigned seed, int runs) {
    RandomSource random(seed);
    Counts counts;
    for (int i = 0; i < runs; ++i) {
        const testing::LiteralOutcome outcome = testing::LiteralSearch(problem, random);
        EXPECT_TRUE(outcome.complete);
        counts[Head(outcome.soprano, problem.length)] += 1;
    }
    return counts;
}

// A plausible but wrong search: pick any admissible candidate and, at a dead end, start the whole
// piece again. It favours sopranos whose early notes have few alternatives.
Counts RestartingCounts(const SearchProblem& problem, unsigned seed, int runs) {
    RandomSource random(seed);
    const CandidateMasks masks(problem);
    Counts counts;
    // The counter advances only after a full soprano. An abandoned attempt has used up random
    // numbers but adds nothing to the table; a problem without any soprano would loop here
    // forever.
    for (int i = 0; i < runs;) {
        std::array<std::int16_t, kPositions> s{};
        bool dead = false;
        for (int b = 1; b <= problem.length && !dead; ++b) {
            const CandidateMask open =
                masks.Admissible(b, b >= 2 ? s[b - 1] : kNoNote, b >= 3 ? s[b - 2] : kNoNote);
            if (open == 0) {
                dead = true;
                break;
            }
            int x;
            // Draws again until the note is one of the open candidates. The test for an empty mask
            // has to come first, since no draw could then end this loop.
            do x = GetARandomNote(random, RND_MIN, RND_MAX);
            while ((open & CandidateBit(x)) == 0);
            s[b] = static_cast<std::int16_t>(x);
        }
        if (dead) continue;
        counts[Head(s, problem.length)] += 1;
        ++i;
    }
    return counts;
}

struct Case {
    const char* name;
    SearchProblem problem;
};

// Short cantus firmi with a few dozen sopranos and many dead ends on the way to them.
std::vector<Case> Cases() {
    // The last argument lists the rules to switch off; the first case leaves it out.
    return {
        {"D F E D, minor, defaults (2 sopranos)", testing::CantusProblem({50, 53, 52, 50}, kMinor)},
        {"C D E D C, rule 18 off (18 sopranos)",
         testing::CantusProblem({48, 50, 52, 50, 48}, kMajor, {18})},
        {"D F G F E D, modal, rule 7 off (18 sopranos)",
         testing::CantusProblem({50, 53, 55, 53, 52, 50}, kModal, {7})},
        {"G A C B A G, rule 18 off (58 sopranos)",
         testing::CantusProblem({55, 57, 60, 59, 57, 55}, kModal, {18})},
    };
}

// The fast search and the literal search draw sopranos from one distribution.
TEST(SearchDistribution, MatchesTheLiteralBacktrackingSearch) {
    constexpr int kRuns = 4000;
    for (const Case& c : Cases()) {
        // Different seeds keep the two samples from sharing one random stream.
        const Counts fast = FastCounts(c.problem, 1001, kRuns);
        const Counts literal = LiteralCounts(c.problem, 2002, kRuns);
        const auto test = testing::ChiSquareHomogeneity(fast, literal);
        // With a single distinct soprano there would be nothing to compare, and the check below
        // would pass without meaning.
        EXPECT_GE(test.degreesOfFreedom, 1) << c.name << ": too few distinct sopranos to tell";
        std::printf("%s: chi2 %.1f on %d df (critical %.1f)\n", c.name, test.statistic,
                    test.degreesOfFreedom, test.critical);
        EXPECT_FALSE(test.Rejects()) << c.name << ": chi2 " << test.statistic << " on "
                                     << test.degreesOfFreedom << " df, critical " << test.critical;
    }
}

// The comparison has the power to see a search that reaches sopranos by another road.
TEST(SearchDistribution, TellsARestartingSearchFromTheLiteralOne) {
    constexpr int kRuns = 4000;
    int rejected = 0;
    for (const Case& c : Cases()) {
        const auto test = testing::ChiSquareHomogeneity(RestartingCounts(c.problem, 3003, kRuns),
                                                        LiteralCounts(c.problem, 2002, kRuns));
        // Adds 1 for a rejection and 0 otherwise, so the final check demands a rejection in all
        // cases, not just in one.
        rejected += test.Rejects();
        std::printf("%s: restarting search chi2 %.1f on %d df (critical %.1f)\n", c.name,
                    test.statistic, test.degreesOfFreedom, test.critical);
    }
    EXPECT_EQ(rejected, static_cast<int>(Cases().size()));
}

}  // namespace
}  // namespace discant
