/*
 * Tests the random source, the soprano search built on it, and the solving of a whole piece. The
 * search is held against independent checks: LiteralAccepts admits one note at a time,
 * LongestAdmissiblePrefix tries every line with it, and CheckSoprano looks for broken rules.
 * Positions count from 1 in the problem and in the outcome, and unfilled positions hold 0. The
 * seeds are fixed, so a failing trial can be repeated. The last tests go through Solve and look at
 * what it leaves in the Piece: length, play head, key and the counterpoint's visibility.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "engine/search.h"
#include "engine/solve.h"
#include "engine/violations.h"
#include "storage/samples.h"
#include "tests/support/literal_search.h"
#include "tests/support/piece.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

using testing::LiteralAccepts;

// srandom seeds one generator shared by the whole process, so nothing else may call random() while
// the two sequences are compared. The first difference ends the test.
TEST(RandomSource, GivesTheSameSequenceAsSrandomAndRandom) {
    for (unsigned seed : {1u, 42u, 1765849371u}) {
        RandomSource source(seed);
        srandom(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(source.Next(), random()) << seed << " draw " << i;
    }
}

TEST(GetARandomNote, MasksFifteenBitsAndReducesIntoTheRange) {
    // Both sources start from the same seed. One feeds the function and the other replays the raw
    // draws, so the comparison also proves that each call uses exactly one draw.
    RandomSource a(7), b(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int note = GetARandomNote(a, 33, 92);
        EXPECT_EQ(note, 33 + (b.Next() & 0x7fff) % 59);
        seen.insert(note);
    }
    // The upper bound is exclusive: 92 - 33 = 59 values, from 33 to 91. With 20000 draws each
    // value comes up about 339 times on average, so a gap would point to a wrong range.
    EXPECT_EQ(seen.size(), 59u);
    EXPECT_EQ(*seen.begin(), 33);
    EXPECT_EQ(*seen.rbegin(), 91);
}

// The given switches replace the whole set that CantusProblem put there; they are not merged with
// it.
SearchProblem ProblemWithRules(std::initializer_list<int> cantus, const RuleSwitchSet& rules) {
    SearchProblem problem = testing::CantusProblem(cantus);
    problem.rules = rules;
    return problem;
}

// Drops the unused position 0, so in the returned vector position p is found at index p - 1.
std::vector<std::int16_t> SopranoOf(const SearchOutcome& outcome, int length) {
    return {outcome.soprano.begin() + 1, outcome.soprano.begin() + 1 + length};
}

// The longest prefix that the one-by-one tests admit, found by trying everything.
int LongestAdmissiblePrefix(const SearchProblem& problem, std::array<std::int16_t, kPositions>& s,
                            int b) {
    // s holds the notes chosen for positions 1 to b - 1. Past the last position there is nothing
    // left to add.
    if (b > problem.length) return 0;
    int best = 0;
    // RND_MAX itself is not a candidate. The loop stops early once the rest of the line is filled:
    // with length 6 and b = 4, a best of 3 cannot be improved.
    for (int x = RND_MIN; x < RND_MAX && best < problem.length - b + 1; ++x) {
        if (!LiteralAccepts(problem, s, b, x)) continue;
        s[b] = static_cast<std::int16_t>(x);
        best = std::max(best, 1 + LongestAdmissiblePrefix(problem, s, b + 1));
    }
    // Clears this position before going back, so the caller's next candidate is not judged with a
    // leftover note in place.
    s[b] = 0;
    return best;
}

// Replays the outcome from the left, so each note is judged with only the earlier ones in place,
// as LongestAdmissiblePrefix does. The fatal assertion leaves only this helper; the calling test
// goes on.
void ExpectAdmissiblePrefix(const SearchProblem& problem, const SearchOutcome& outcome) {
    std::array<std::int16_t, kPositions> s{};
    for (int b = 1; b <= outcome.filled; ++b) {
        ASSERT_TRUE(LiteralAccepts(problem, s, b, outcome.soprano[b])) << "position " << b;
        s[b] = outcome.soprano[b];
    }
    for (int b = outcome.filled + 1; b < kPositions; ++b) EXPECT_EQ(outcome.soprano[b], 0) << b;
}

TEST(SearchSoprano, OneNoteIsAThirdFifthOrOctaveAboveWithRuleOne) {
    RandomSource random(3);
    std::set<int> seen;
    for (int run = 0; run < 300; ++run) {
        const SearchOutcome outcome = SearchSoprano(testing::CantusProblem({60}), random);
        ASSERT_TRUE(outcome.complete);
        seen.insert(outcome.soprano[1]);
    }
    // These lie 4, 7 and 12 semitones above the cantus note 60. The runs must produce all three
    // and nothing else.
    EXPECT_EQ(seen, (std::set<int>{64, 67, 72}));
}

TEST(SearchSoprano, OneNoteIsAnyCandidateWithRuleOneOff) {
    RuleSwitchSet rules = DefaultRuleSwitches();
    // A single note is both first and last, yet turning off the rule for the beginning alone is
    // enough to free it.
    rules[kHRulesBeginOn135] = 0;
    RandomSource random(5);
    std::set<int> seen;
    for (int run = 0; run < 3000; ++run)
        seen.insert(SearchSoprano(ProblemWithRules({60}, rules), random).soprano[1]);
    // The 3000 runs must reach all 59 candidates, about 51 runs for each if they were spread
    // evenly.
    EXPECT_EQ(seen.size(), 59u);
}

TEST(SearchSoprano, FailsWithoutRuleSixAndKeepsTheLongestAdmissiblePrefix) {
    RuleSwitchSet rules = DefaultRuleSwitches();
    // With this switch off no last note is admitted, so the search gets as far as the position
    // before it: 1, 4 and 14 notes for the three lines.
    rules[kHRulesEndOn135] = 0;
    RandomSource random(11);
    for (std::initializer_list<int> cantus :
         {std::initializer_list<int>{50, 53},
          {50, 52, 53, 52, 50},
          {48, 50, 52, 53, 55, 53, 52, 50, 48, 50, 52, 53, 52, 50, 48}}) {
        const SearchProblem problem = ProblemWithRules(cantus, rules);
        const SearchOutcome outcome = SearchSoprano(problem, random);
        EXPECT_FALSE(outcome.complete);
        EXPECT_EQ(outcome.filled, problem.length - 1);
        ExpectAdmissiblePrefix(problem, outcome);
    }
}

TEST(SearchSoprano, FailsAtTheMiddleWhenNoIntervalIsAllowed) {
    RuleSwitchSet rules = DefaultRuleSwitches();
    // The first position still follows the rule for the beginning and gets its note. The second
    // has no interval left to use, so the prefix stops at 1.
    for (int n : {20, 21, 22, 23, 25, 28}) rules[n] = 0;
    RandomSource random(13);
    const SearchOutcome outcome = SearchSoprano(ProblemWithRules({50, 52, 50}, rules), random);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.filled, 1);
}

// On small random problems the fast search agrees with trying everything: it completes exactly
// when a soprano exists, and otherwise keeps a prefix of the greatest possible length.
TEST(SearchSoprano, FindsASopranoExactlyWhenOneExistsElseALongestPrefix) {
    // gen builds the problems and random drives the search, so the draws a search uses do not
    // change the later problems.
    std::mt19937 gen(99);
    RandomSource random(17);
    int complete = 0, partial = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SearchProblem problem = testing::RandomProblem(gen, 6);
        // Pulls the cantus towards 44 by a third of its distance, which makes its leaps smaller:
        // 44 and 65 become 44 and 51.
        for (int p = 1; p <= problem.length; ++p)
            problem.cantus[p] = static_cast<std::int16_t>(44 + (problem.cantus[p] - 44) / 3);
        std::array<std::int16_t, kPositions> scratch{};
        const int longest = LongestAdmissiblePrefix(problem, scratch, 1);
        const SearchOutcome outcome = SearchSoprano(problem, random);
        ASSERT_EQ(outcome.filled, longest) << "trial " << trial;
        ASSERT_EQ(outcome.complete, longest == problem.length) << "trial " << trial;
        ExpectAdmissiblePrefix(problem, outcome);
        (outcome.complete ? complete : partial) += 1;
    }
    // Both kinds of outcome must occur often enough, or one half of the claim would go untested.
    EXPECT_GT(complete, 30);
    EXPECT_GT(partial, 30);
}

// Every sample in every mode: what the search returns breaks no rule in force.
TEST(SearchSoprano, SolutionsOfTheSamplesBreakNoRule) {
    RandomSource random(23);
    std::map<int, int> solvedByMode;
    for (const SampleCantus& sample : SampleLibrary()) {
        for (int mode = kMajor; mode <= kPenta; ++mode) {
            Piece c;
            SetSampleCantus(c, sample.records);
            // The key is the pitch class of the first cantus note: 50 % 12 = 2, which is D.
            c.keyNumber = static_cast<std::int16_t>(c.Cantus().front().pitch % 12);
            c.mode = static_cast<std::int16_t>(mode);
            const SearchProblem problem = ProblemOf(c, DefaultRuleSwitches());
            for (int run = 0; run < 20; ++run) {
                const SearchOutcome outcome = SearchSoprano(problem, random);
                ExpectAdmissiblePrefix(problem, outcome);
                // More runs would not help, because whether the search completes depends on the
                // problem and not on the draws.
                if (!outcome.complete) break;
                // Adds one on the first run only, so this counts solved samples and not runs.
                solvedByMode[mode] += run == 0;
                const auto soprano = SopranoOf(outcome, problem.length);
                ASSERT_TRUE(CheckSoprano(problem, soprano).empty())
                    << sample.command << " mode " << mode;
                for (int p = 1; p <= problem.length; ++p) {
                    const int d = soprano[p - 1] - problem.cantus[p];
                    EXPECT_GE(d, 0) << "never below the cantus";
                    // The remainder also catches the compound interval, such as 15 semitones.
                    EXPECT_NE(d % 12, 3) << "never a minor third";
                    if (p > 1 && p < problem.length) {
                        EXPECT_NE(d, 0) << "no unison in the middle";
                    }
                }
                for (int p : {1, problem.length}) {
                    const int d = soprano[p - 1] - problem.cantus[p];
                    // The outer notes allow no compound intervals: 16 semitones, a tenth, would
                    // fail.
                    EXPECT_TRUE(d == 4 || d == 7 || d == 12) << sample.command << " ends on " << d;
                }
            }
        }
    }
    EXPECT_GT(solvedByMode[kModal], 0);
    EXPECT_LT(solvedByMode[kModal], 16)
        << "with the default rules only a few samples solve in Modal";
}

TEST(SearchSoprano, DorianOneHasNoSopranoInModal) {
    Piece c;
    SetSampleCantus(c, FindSample("Dor1")->records);
    c.keyNumber = 2;
    // One run settles it, since the search completes whenever a soprano exists.
    RandomSource random(1);
    EXPECT_FALSE(SearchSoprano(ProblemOf(c, DefaultRuleSwitches()), random).complete);
}

// Writes each note at the play head and moves it on, as typing would, so four notes leave it at 5.
Piece Typed(std::initializer_list<int> cantus) {
    Piece c;
    for (int pitch : cantus) PutWholeNote(c, kCantusVoice, c.playHead++, pitch);
    return c;
}

bool Solve(Piece& c, const RuleSwitchSet& rules, bool showPartial, RandomSource& random) {
    return testing::SolveTypedCantus(c, rules, Rulebook::Classic, showPartial, random);
}

TEST(SolveCantus, DoesNothingWithoutACantus) {
    Piece c;
    // A length that does not match the empty piece shows whether the solver touched it.
    c.lengthOfPiece = 5;
    RandomSource random(1);
    EXPECT_FALSE(Solve(c, DefaultRuleSwitches(), false, random));
    EXPECT_EQ(c.lengthOfPiece, 5);
    EXPECT_EQ(c.playHead, 1);
}

TEST(SolveCantus, LeavesTheTypedCantusWithAWholeSoprano) {
    Piece c = Typed({50, 53, 52, 50});  // D F E D
    // A stale length on purpose: solving must set it to the four notes typed. The key is not set
    // here either, and must come out as 2 from the D.
    c.lengthOfPiece = 11;
    c.mode = kMinor;
    const VoiceNotes cantus = c.Cantus();
    RandomSource random(2);
    ASSERT_TRUE(Solve(c, DefaultRuleSwitches(), false, random));
    EXPECT_EQ(c.lengthOfPiece, 4);
    EXPECT_EQ(c.playHead, 5);
    EXPECT_EQ(c.keyNumber, 2);
    EXPECT_EQ(c.mode, kMinor);
    EXPECT_TRUE(c.counterpointShown);
    EXPECT_EQ(c.Cantus(), cantus);
    ASSERT_EQ(c.Counterpoint().size(), 4u);
    for (int p = 1; p <= 4; ++p) EXPECT_NE(NoteAtBar(c.Counterpoint(), p), nullptr) << p;
}

TEST(SolveCantus, FailureLeavesThePrefixUnshownUnlessPartialResultsAreShown) {
    RuleSwitchSet rules = DefaultRuleSwitches();
    rules[kHRulesEndOn135] = 0;
    // The same three notes are stored either way. The flag decides only whether they are shown and
    // whether Solve reports success; bar 4 stays empty in both cases.
    for (bool showPartial : {false, true}) {
        Piece c = Typed({50, 53, 52, 50});
        RandomSource random(3);
        EXPECT_EQ(Solve(c, rules, showPartial, random), showPartial);
        EXPECT_EQ(c.playHead, 5);
        EXPECT_EQ(c.counterpointShown, showPartial);
        for (int p = 1; p <= 3; ++p) EXPECT_NE(NoteAtBar(c.Counterpoint(), p), nullptr) << p;
        EXPECT_EQ(NoteAtBar(c.Counterpoint(), 4), nullptr);
    }
}

TEST(SolveCantus, SolvesTheSameCantusAgainAfterEveryOutcome) {
    Piece c = Typed({50, 53, 52, 50});
    c.mode = kMinor;
    RandomSource random(4);
    ASSERT_TRUE(Solve(c, DefaultRuleSwitches(), false, random));
    const VoiceNotes first = c.Cantus();
    // This solve starts from a piece that already holds a counterpoint and a moved play head, and
    // must still find the same cantus.
    ASSERT_TRUE(Solve(c, DefaultRuleSwitches(), false, random));
    EXPECT_EQ(c.Cantus(), first);
}

// The play head ends at 16, one past the last note, while length and counterpoint stop at 15.
TEST(SolveCantus, FifteenNotesFillFifteenPositionsAndNothingBeyond) {
    Piece c = Typed({48, 50, 52, 53, 52, 50, 52, 53, 55, 53, 52, 50, 52, 50, 48});
    RandomSource random(5);
    ASSERT_TRUE(Solve(c, DefaultRuleSwitches(), false, random));
    EXPECT_EQ(c.playHead, 16);
    EXPECT_EQ(c.lengthOfPiece, 15);
    EXPECT_EQ(c.Counterpoint().size(), 15u);
    for (int p = 1; p <= 15; ++p) EXPECT_NE(NoteAtBar(c.Counterpoint(), p), nullptr) << p;
}

}  // namespace
}  // namespace discant
