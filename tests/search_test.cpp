#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "engine/search.h"
#include "engine/solve.h"
#include "engine/violations.h"
#include "storage/samples.h"
#include "tests/support/literal_search.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

using testing::LiteralAccepts;

TEST(RandomSource, GivesTheSameSequenceAsSrandomAndRandom) {
    for (unsigned seed : {1u, 42u, 1765849371u}) {
        RandomSource source(seed);
        srandom(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(source.Next(), random()) << seed << " draw " << i;
    }
}

TEST(GetARandomNote, MasksFifteenBitsAndReducesIntoTheRange) {
    RandomSource a(7), b(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int note = GetARandomNote(a, 33, 92);
        EXPECT_EQ(note, 33 + (b.Next() & 0x7fff) % 59);
        seen.insert(note);
    }
    EXPECT_EQ(seen.size(), 59u);
    EXPECT_EQ(*seen.begin(), 33);
    EXPECT_EQ(*seen.rbegin(), 91);
}

SearchProblem ProblemWithRules(std::initializer_list<int> cantus, const RuleSwitchSet& rules) {
    SearchProblem problem = testing::CantusProblem(cantus);
    problem.rules = rules;
    return problem;
}

std::vector<std::int16_t> SopranoOf(const SearchOutcome& outcome, int length) {
    return {outcome.soprano.begin() + 1, outcome.soprano.begin() + 1 + length};
}

// The longest prefix that the one-by-one tests admit, found by trying everything.
int LongestAdmissiblePrefix(const SearchProblem& problem, std::array<std::int16_t, kPositions>& s,
                            int b) {
    if (b > problem.length) return 0;
    int best = 0;
    for (int x = RND_MIN; x < RND_MAX && best < problem.length - b + 1; ++x) {
        if (!LiteralAccepts(problem, s, b, x)) continue;
        s[b] = static_cast<std::int16_t>(x);
        best = std::max(best, 1 + LongestAdmissiblePrefix(problem, s, b + 1));
    }
    s[b] = 0;
    return best;
}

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
    EXPECT_EQ(seen, (std::set<int>{64, 67, 72}));
}

TEST(SearchSoprano, OneNoteIsAnyCandidateWithRuleOneOff) {
    RuleSwitchSet rules = DefaultRuleSwitches();
    rules[kHRulesBeginOn135] = 0;
    RandomSource random(5);
    std::set<int> seen;
    for (int run = 0; run < 3000; ++run)
        seen.insert(SearchSoprano(ProblemWithRules({60}, rules), random).soprano[1]);
    EXPECT_EQ(seen.size(), 59u);
}

TEST(SearchSoprano, FailsWithoutRuleSixAndKeepsTheLongestAdmissiblePrefix) {
    RuleSwitchSet rules = DefaultRuleSwitches();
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
    for (int n : {20, 21, 22, 23, 25, 28}) rules[n] = 0;
    RandomSource random(13);
    const SearchOutcome outcome = SearchSoprano(ProblemWithRules({50, 52, 50}, rules), random);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.filled, 1);
}

// On small random problems the fast search agrees with trying everything: it completes exactly
// when a soprano exists, and otherwise keeps a prefix of the greatest possible length.
TEST(SearchSoprano, FindsASopranoExactlyWhenOneExistsElseALongestPrefix) {
    std::mt19937 gen(99);
    RandomSource random(17);
    int complete = 0, partial = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SearchProblem problem = testing::RandomProblem(gen, 6);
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
    EXPECT_GT(complete, 30);
    EXPECT_GT(partial, 30);
}

// Every sample in every mode: what the search returns breaks no rule in force.
TEST(SearchSoprano, SolutionsOfTheSamplesBreakNoRule) {
    RandomSource random(23);
    std::map<int, int> solvedByMode;
    for (const SampleCantus& sample : SampleLibrary()) {
        for (int mode = kMajor; mode <= kPenta; ++mode) {
            Composition c;
            SetSampleCantus(c, sample.records);
            c.keyNumber = static_cast<std::int16_t>(c.note[1][kCantus].pitch % 12);
            c.keyModeNumber = static_cast<std::int16_t>(mode);
            const SearchProblem problem = ProblemOf(c, DefaultRuleSwitches());
            for (int run = 0; run < 20; ++run) {
                const SearchOutcome outcome = SearchSoprano(problem, random);
                ExpectAdmissiblePrefix(problem, outcome);
                if (!outcome.complete) break;
                solvedByMode[mode] += run == 0;
                const auto soprano = SopranoOf(outcome, problem.length);
                ASSERT_TRUE(CheckSoprano(problem, soprano).empty())
                    << sample.command << " mode " << mode;
                for (int p = 1; p <= problem.length; ++p) {
                    const int d = soprano[p - 1] - problem.cantus[p];
                    EXPECT_GE(d, 0) << "never below the cantus";
                    EXPECT_NE(d % 12, 3) << "never a minor third";
                    if (p > 1 && p < problem.length) {
                        EXPECT_NE(d, 0) << "no unison in the middle";
                    }
                }
                for (int p : {1, problem.length}) {
                    const int d = soprano[p - 1] - problem.cantus[p];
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
    Composition c;
    SetSampleCantus(c, FindSample("Dor1")->records);
    c.keyNumber = 2;
    RandomSource random(1);
    EXPECT_FALSE(SearchSoprano(ProblemOf(c, DefaultRuleSwitches()), random).complete);
}

struct Recorder : SolveView {
    std::vector<std::string> calls;
    void EmptyEntryField() override { calls.push_back("field"); }
    void RedrawEmptyScore() override { calls.push_back("score"); }
    void PlotNote(std::int16_t position, const NoteRecord& note, bool draw) override {
        calls.push_back((draw ? "plot " : "erase ") + std::to_string(note.voice) + "@" +
                        std::to_string(position));
    }
    void DrawKey(Composition& c) override {
        calls.push_back("key");
        c.keyModeNumber = mode;
    }
    void ShowIntervalRows(const Composition&) override { calls.push_back("rows"); }
    void AutoPlay(Composition&) override { calls.push_back("play"); }
    std::int16_t mode = kModal;
};

Composition Typed(std::initializer_list<int> cantus) {
    Composition c;
    for (int pitch : cantus) FillNote(c, pitch, c.playHead++, kCantus);
    return c;
}

TEST(SolveCantus, DoesNothingWithoutACantus) {
    Composition c;
    c.lengthOfPiece = 5;
    Recorder view;
    RandomSource random(1);
    EXPECT_FALSE(SolveCantus(c, DefaultRuleSwitches(), false, random, view));
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(c.lengthOfPiece, 5);
    EXPECT_EQ(c.playHead, 1);
}

TEST(SolveCantus, ShowsASolutionInTheOrderOfItsSteps) {
    Composition c = Typed({50, 53, 52, 50});  // D F E D
    c.lengthOfPiece = 11;
    Recorder view;
    view.mode = kMinor;
    RandomSource random(2);
    ASSERT_TRUE(SolveCantus(c, DefaultRuleSwitches(), false, random, view));
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"field", "score", "plot 0@1", "plot 0@2", "plot 0@3",
                                        "plot 0@4", "key", "plot 1@1", "plot 1@2", "plot 1@3",
                                        "plot 1@4", "rows", "play"}));
    EXPECT_EQ(c.lengthOfPiece, 4);
    EXPECT_EQ(c.playHead, 5);
    EXPECT_EQ(c.keyNumber, 2);
    EXPECT_EQ(c.keyModeNumber, kMinor);
    EXPECT_EQ(c.solutionFound, 1);
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(c.savedNote[p], c.note[p][kCantus]);
        EXPECT_EQ(c.note[p][kSoprano].voice, kSoprano);
        EXPECT_NE(c.note[p][kSoprano].pitch, 0);
    }
    for (int p = 5; p < kPositions; ++p) EXPECT_EQ(c.note[p][kSoprano].pitch, 0);
}

TEST(SolveCantus, FailureLeavesThePrefixUndrawnUnlessPartialResultsAreShown) {
    RuleSwitchSet rules = DefaultRuleSwitches();
    rules[kHRulesEndOn135] = 0;
    for (bool showPartial : {false, true}) {
        Composition c = Typed({50, 53, 52, 50});
        Recorder view;
        RandomSource random(3);
        EXPECT_EQ(SolveCantus(c, rules, showPartial, random, view), showPartial);
        EXPECT_EQ(c.playHead, 5);
        EXPECT_EQ(c.solutionFound, showPartial ? 1 : 0);
        for (int p = 1; p <= 3; ++p) EXPECT_NE(c.note[p][kSoprano].pitch, 0) << p;
        EXPECT_EQ(c.note[4][kSoprano].pitch, 0);
        const bool drewSoprano = std::count(view.calls.begin(), view.calls.end(), "plot 1@1") == 1;
        EXPECT_EQ(drewSoprano, showPartial);
        EXPECT_EQ(view.calls.back(), showPartial ? "play" : "key");
    }
}

TEST(SolveCantus, SolvesTheSameCantusAgainAfterEveryOutcome) {
    Composition c = Typed({50, 53, 52, 50});
    c.keyModeNumber = kMinor;
    RandomSource random(4);
    ASSERT_TRUE(SolveCantus(c, DefaultRuleSwitches(), false, random));
    const Grid first = c.note;
    ASSERT_TRUE(SolveCantus(c, DefaultRuleSwitches(), false, random));
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(c.note[p][kCantus], first[p][kCantus]);
}

TEST(SolveCantus, FifteenNotesFillFifteenPositionsAndNothingBeyond) {
    Composition c = Typed({48, 50, 52, 53, 52, 50, 52, 53, 55, 53, 52, 50, 52, 50, 48});
    RandomSource random(5);
    ASSERT_TRUE(SolveCantus(c, DefaultRuleSwitches(), false, random));
    EXPECT_EQ(c.playHead, 16);
    EXPECT_EQ(c.lengthOfPiece, 15);
    EXPECT_EQ(c.note[0][kSoprano], NoteRecord{});
    for (int p = 1; p <= 15; ++p) EXPECT_NE(c.note[p][kSoprano].pitch, 0) << p;
}

}  // namespace
}  // namespace discant
