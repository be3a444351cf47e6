// Check, hint, count and explain against a brute-force oracle that asks the rules one note at a
// time, under both rulebooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <random>

#include "engine/explain.h"
#include "engine/hint.h"
#include "engine/rulebook_modes.h"
#include "engine/soprano_check.h"
#include "engine/soprano_count.h"
#include "tests/support/literal_search.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

using Line = std::array<std::int16_t, kPositions>;  // s(1)..s(length), position-indexed

// The ways to finish s(1)..s(b-1), and the furthest position any continuation fills.
struct Brute {
    LineCount count = 0;
    int reach = 0;
};
Brute Finish(const SearchProblem& problem, Line& s, int b) {
    if (b > problem.length) return {1, problem.length};
    Brute out{0, b - 1};
    for (int x = RND_MIN; x < RND_MAX; ++x) {
        if (!testing::LiteralAccepts(problem, s, b, x)) continue;
        s[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(x);
        const Brute next = Finish(problem, s, b + 1);
        out.count += next.count;
        out.reach = std::max(out.reach, next.reach);
    }
    s[static_cast<std::size_t>(b)] = 0;
    return out;
}
Brute Finish(const SearchProblem& problem) {
    Line s{};
    return Finish(problem, s, 1);
}

// Small random problems of either rulebook; Textbook's rarer rules switched on now and then.
SearchProblem SmallProblem(std::mt19937& gen, int trial, int maxLength) {
    SearchProblem problem = testing::RandomProblem(gen, maxLength);
    if (trial % 2 == 1) {
        problem.rulebook = Rulebook::Textbook;
        const RuleSwitchSet defaults = DefaultSwitches(Rulebook::Textbook);
        for (const RuleEntry& rule : RulesOf(Rulebook::Textbook)) {
            const auto r = static_cast<std::size_t>(rule.number);
            if (gen() % 4 != 0) problem.rules[r] = defaults[r];
        }
    }
    return problem;
}

std::vector<std::int16_t> Written(const SearchProblem& problem, const Line& s) {
    return {s.begin() + 1, s.begin() + 1 + problem.length};
}

// Counting is exact under both rulebooks, and so is how far a soprano gets.
TEST(TutorQueries, CountAndReachMatchEveryLineTheRulesAccept) {
    std::mt19937 gen(1010);
    int solvable = 0, unsolvable = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const SearchProblem problem = SmallProblem(gen, trial, 5);
        const Brute brute = Finish(problem);
        ASSERT_TRUE(CountSopranos(problem) == brute.count) << "trial " << trial;
        const Explanation explanation = Explain(problem);
        ASSERT_EQ(explanation.solvable, brute.count > 0) << "trial " << trial;
        ASSERT_EQ(explanation.reach, brute.reach) << "trial " << trial;
        (brute.count > 0 ? solvable : unsolvable) += 1;
    }
    EXPECT_GE(solvable, 20);
    EXPECT_GE(unsolvable, 20);
}

// Each change the explanation names gives exactly the sopranos it says; the changes it leaves
// out give none.
TEST(TutorQueries, ExplanationCountsEverySingleChange) {
    std::mt19937 gen(2020);
    int named = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const SearchProblem problem = SmallProblem(gen, trial, 4);
        const Explanation explanation = Explain(problem);
        std::vector<Relaxation> expected;
        for (const RuleEntry& rule : RulesOf(problem.rulebook)) {
            if (rule.role == RuleRole::Inert) continue;
            SearchProblem changed = problem;
            auto& on = changed.rules[static_cast<std::size_t>(rule.number)];
            on = on != 0 ? 0 : 1;
            const LineCount count = Finish(changed).count;
            if (count > 0) expected.push_back({rule.number, on != 0, count});
        }
        std::sort(expected.begin(), expected.end(),
                  [](const Relaxation& a, const Relaxation& b) { return a.rule < b.rule; });
        ASSERT_EQ(explanation.relaxations.size(), expected.size()) << "trial " << trial;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Relaxation& r = explanation.relaxations[i];
            EXPECT_EQ(r.rule, expected[i].rule) << "trial " << trial;
            EXPECT_EQ(r.on, expected[i].on) << "trial " << trial;
            EXPECT_TRUE(r.count == expected[i].count) << "trial " << trial << " rule " << r.rule;
        }
        named += static_cast<int>(expected.size());
        std::size_t nextMode = 0;
        for (std::int16_t mode = kMajor; mode <= kPenta; ++mode) {
            // Penta is no mode of the Textbook's own: it would count as Modal does.
            if (mode == problem.keyModeNumber || !ModeOffered(problem.rulebook, mode)) continue;
            SearchProblem changed = problem;
            changed.keyModeNumber = mode;
            const LineCount count = Finish(changed).count;
            if (count == 0) continue;
            ASSERT_LT(nextMode, explanation.modes.size());
            EXPECT_EQ(explanation.modes[nextMode].mode, mode);
            EXPECT_TRUE(explanation.modes[nextMode++].count == count);
        }
        EXPECT_EQ(nextMode, explanation.modes.size());
    }
    EXPECT_GE(named, 100);
}

// "Clear All": no interval is allowed, and each permission granted alone is a way out.
TEST(TutorQueries, ExplainsThatNoIntervalIsAllowed) {
    SearchProblem problem = testing::CantusProblem({62, 65, 64, 67, 65, 64, 62});
    for (const RuleEntry& rule : RuleCatalogue())
        if (rule.role == RuleRole::Allows) problem.rules[static_cast<std::size_t>(rule.number)] = 0;
    const Explanation explanation = Explain(problem);
    EXPECT_FALSE(explanation.solvable);
    EXPECT_TRUE(explanation.noIntervalAllowed);
    EXPECT_EQ(explanation.reach, 1);
    EXPECT_TRUE(explanation.modes.empty());
    for (const Relaxation& r : explanation.relaxations) {
        EXPECT_TRUE(r.on) << r.rule;
        EXPECT_EQ(FindRule(r.rule)->role, RuleRole::Allows) << r.rule;
    }
    EXPECT_FALSE(Explain(testing::CantusProblem({62, 65, 64, 67, 65, 64, 62})).noIntervalAllowed);
}

// With the melodic and voice-leading rules off the positions are independent: the count is the
// product of each position's choices, far past 64 bits for a 15-note scale.
TEST(TutorQueries, CountsPastSixtyFourBitsInFull) {
    SearchProblem problem =
        testing::CantusProblem({60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60});
    for (const RuleEntry& rule : RuleCatalogue())
        if (rule.family != RuleFamily::Harmonic)
            problem.rules[static_cast<std::size_t>(rule.number)] = 0;
    const CandidateMasks masks(problem);
    LineCount product = 1;
    for (int b = 1; b <= problem.length; ++b)
        product *= static_cast<unsigned>(std::popcount(masks.Admissible(b, 60, 60)));
    const LineCount count = CountSopranos(problem);
    EXPECT_TRUE(count == product);
    EXPECT_GT(count >> 32, 0u);
    EXPECT_EQ(CountDigits(static_cast<LineCount>(1) << 100), "1267650600228229401496703205376");
    EXPECT_EQ(CountDigits(0), "0");
    EXPECT_EQ(CountDigits(403), "403");
}

// A random soprano of the problem, partly written: sometimes a true soprano, cut short or with a
// wrong note; sometimes notes near the cantus.
Line RandomWriting(std::mt19937& gen, const SearchProblem& problem, RandomSource& random) {
    Line s{};
    const SearchOutcome found = SearchSoprano(problem, random);
    for (int b = 1; b <= problem.length; ++b) {
        const auto at = static_cast<std::size_t>(b);
        if (found.complete && gen() % 6 != 0) {
            s[at] = found.soprano[at];
        } else {
            s[at] = static_cast<std::int16_t>(std::clamp(
                problem.cantus[at] + static_cast<int>(gen() % 20) - 3, RND_MIN, RND_MAX - 1));
        }
        if (gen() % 8 == 0) s[at] = kNoNote;
    }
    return s;
}

// The hint's notes are exactly those from which the notes before it can be finished, at the first
// position that is empty or breaks a rule; when none, it names the latest position to change.
TEST(TutorQueries, HintGivesExactlyTheNotesThatCanStillBeFinished) {
    std::mt19937 gen(3030);
    RandomSource random(7);
    int stuck = 0, open = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // Two in three problems have sopranos, so that most hints have notes to give.
        SearchProblem problem = SmallProblem(gen, trial, 5);
        while (trial % 3 != 0 && CountSopranos(problem) == 0) problem = SmallProblem(gen, trial, 5);
        Line s = RandomWriting(gen, problem, random);
        const SopranoHint hint = HintFor(problem, Written(problem, s));

        int p = 1;
        while (p <= problem.length && s[static_cast<std::size_t>(p)] != kNoNote &&
               testing::LiteralAccepts(problem, s, p, s[static_cast<std::size_t>(p)]))
            ++p;
        if (p > problem.length) {
            EXPECT_FALSE(hint.position) << "trial " << trial;
            continue;
        }
        ASSERT_EQ(hint.position, p) << "trial " << trial;
        Line prefix{};
        std::copy(s.begin(), s.begin() + p, prefix.begin());
        std::vector<int> notes;
        for (int x = RND_MIN; x < RND_MAX; ++x) {
            if (!testing::LiteralAccepts(problem, prefix, p, x)) continue;
            prefix[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(x);
            if (Finish(problem, prefix, p + 1).count > 0) notes.push_back(x);
            prefix[static_cast<std::size_t>(p)] = 0;
        }
        ASSERT_EQ(hint.notes, notes) << "trial " << trial;
        ASSERT_EQ(hint.completable, !notes.empty());
        std::optional<int> changeFrom;
        for (int q = p - 1; q >= 1 && notes.empty() && !changeFrom; --q) {
            Line before{};
            std::copy(s.begin(), s.begin() + q, before.begin());
            for (int x = RND_MIN; x < RND_MAX && !changeFrom; ++x) {
                if (x == s[static_cast<std::size_t>(q)] ||
                    !testing::LiteralAccepts(problem, before, q, x))
                    continue;
                before[static_cast<std::size_t>(q)] = static_cast<std::int16_t>(x);
                if (Finish(problem, before, q + 1).count > 0) changeFrom = q;
            }
        }
        ASSERT_EQ(hint.changeFrom, changeFrom) << "trial " << trial;
        (notes.empty() ? stuck : open) += 1;
    }
    std::printf("hints: %d open, %d stuck\n", open, stuck);
    EXPECT_GE(stuck, 10);
    EXPECT_GE(open, 50);
}

// The check of a half-written soprano: missing positions listed, and no rule judged on a note that
// is not there; its first fault is where the hint stands.
TEST(TutorQueries, CheckJudgesOnlyWrittenNotes) {
    const SearchProblem problem = testing::CantusProblem({62, 65, 64, 67, 65, 64, 62});
    // A4 over D4 opens on a fifth; the second note is missing; C5 follows a gap.
    const std::vector<std::int16_t> soprano = {69, kNoNote, 72, 0, 0, 0, 0};
    const SopranoCheck check = CheckWrittenSoprano(problem, soprano);
    EXPECT_EQ(check.missing, (std::vector<int>{2, 4, 5, 6, 7}));
    EXPECT_FALSE(check.Valid());
    for (const Violation& v : check.violations) {
        EXPECT_NE(v.position, 2);
        if (v.position == 3 && v.rule) {
            EXPECT_EQ(FindRule(*v.rule)->looks, RuleLooks::Note);
        }
    }

    std::mt19937 gen(4040);
    RandomSource random(9);
    for (int trial = 0; trial < 200; ++trial) {
        const SearchProblem random_problem = SmallProblem(gen, trial, 8);
        const Line s = RandomWriting(gen, random_problem, random);
        const auto written = Written(random_problem, s);
        const SopranoCheck c = CheckWrittenSoprano(random_problem, written);
        const SopranoHint hint = HintFor(random_problem, written);
        int firstFault = random_problem.length + 1;
        if (!c.missing.empty()) firstFault = c.missing.front();
        // Where a rule broke: a rule may mark an earlier note (the B flat, the climax).
        for (const Violation& v : c.violations) firstFault = std::min(firstFault, v.JudgedAt());
        EXPECT_EQ(hint.position.value_or(random_problem.length + 1), firstFault)
            << "trial " << trial;
        EXPECT_EQ(c.Valid(), !hint.position);
    }
}

}  // namespace
}  // namespace discant
