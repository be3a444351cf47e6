#include <gtest/gtest.h>

#include <random>

#include "engine/rules.h"
#include "engine/violation_words.h"
#include "engine/violations.h"
#include "tests/support/literal_search.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

SearchProblem DorianProblem() {
    SearchProblem problem;
    problem.length = 5;
    problem.cantus = {0, 50, 53, 52, 55, 50};  // D F E G D
    problem.keyNumber = 2;
    problem.keyModeNumber = kModal;
    problem.rules = DefaultRuleSwitches();
    return problem;
}

std::vector<std::string> Ids(const std::vector<Violation>& violations) {
    std::vector<std::string> ids;
    for (const Violation& v : violations)
        ids.push_back(std::to_string(v.position) + ":" + std::string(v.id));
    return ids;
}

TEST(CheckSoprano, NamesEveryBrokenRuleWithItsPosition) {
    const SearchProblem problem = DorianProblem();
    // A over D begins on a fifth; G# over F is a minor third and chromatic; the octave G over G
    // comes by direct motion, eleven semitones from two notes back, after an unrecovered rise of
    // eight; the end falls into an octave by direct motion without the last step's approach.
    const std::vector<std::int16_t> soprano = {57, 56, 64, 67, 62};
    const auto violations = CheckSoprano(problem, soprano);
    EXPECT_EQ(Ids(violations), (std::vector<std::string>{
                                   "2:allowedIntervals", "2:kMRulesNoChrom", "4:kNoDirectOctaves",
                                   "4:kMRulesNo2ConSkips", "4:kMRulesRecoverLeaps",
                                   "5:kNoDirectOctaves", "5:kMRules2Last"}));
    EXPECT_EQ(violations[0].rule, std::nullopt);
    EXPECT_EQ(violations[2].rule, kNoDirectOctaves);
    EXPECT_EQ(violations[2].meaning, "no direct octaves");
}

TEST(CheckSoprano, ReportsNotesOutsideTheCandidateRange) {
    SearchProblem problem = DorianProblem();
    problem.rules = {};
    const std::vector<std::int16_t> soprano = {30, 62, 64, 67, 95};
    EXPECT_EQ(Ids(CheckSoprano(problem, soprano)),
              (std::vector<std::string>{"1:range", "2:allowedIntervals", "3:allowedIntervals",
                                        "4:allowedIntervals", "5:range", "5:allowedIntervals"}));
}

// A note that no allowed interval admits carries the rule its sentence names: the rule for its
// kind of interval when that rule alone keeps it out, rule 24 for a compound interval it alone
// would admit, the rule for the last interval when that is off; else none, and the sentence
// names none.
TEST(CheckSoprano, ANoteOutsideTheAllowedIntervalsNamesTheRuleThatKeepsItOut) {
    const struct {
        int position, note;
        std::vector<int> off;
        std::optional<int> rule;
        std::string_view says;
    } cases[] = {
        // Over E3 at bar 3.
        {3, 55, {}, kHRulesAll3RDS, "a minor third; the rules in force allow only major thirds"},
        {3, 52, {}, kHRulesUnisons, "a unison; the rule that allows unisons is off"},
        {3, 60, {kHRulesMinor6ths}, kHRulesMinor6ths, "the rule that allows minor sixths is off"},
        {3,
         68,
         {kHRulesPlusOct},
         kHRulesPlusOct,
         "a major tenth; intervals beyond the octave are allowed only"},
        {3, 67, {}, std::nullopt, "a minor tenth; the rules in force allow only major thirds, "},
        {3, 72, {kHRulesMinor6ths}, kHRulesMinor6ths, "the rule that allows minor sixths is off"},
        {3,
         72,
         {kHRulesMinor6ths, kHRulesPlusOct},
         std::nullopt,
         "a minor thirteenth; the rules in force allow only major thirds, "},
        {3, 76, {}, std::nullopt, "a double octave; the rules in force allow only major thirds, "},
        {3, 53, {}, std::nullopt, "a minor second; the rules in force allow only major thirds, "},
        // Over D3 at the end.
        {5,
         62,
         {kHRulesEndOn135},
         kHRulesEndOn135,
         "no last note is allowed while the rule for the last interval is off"},
    };
    for (const auto& c : cases) {
        SearchProblem problem = DorianProblem();
        for (int rule : c.off) problem.rules[static_cast<std::size_t>(rule)] = 0;
        std::vector<std::int16_t> soprano = {57, 57, 59, 59, 62};  // A3 A3 _ B3 D4
        soprano[static_cast<std::size_t>(c.position - 1)] = static_cast<std::int16_t>(c.note);
        std::vector<Violation> faults;
        for (const Violation& v : CheckSoprano(problem, soprano))
            if (v.id == kAllowedIntervalsId) faults.push_back(v);
        ASSERT_EQ(faults.size(), 1u) << c.note;
        EXPECT_EQ(faults[0].position, c.position) << c.note;
        EXPECT_EQ(faults[0].rule, c.rule) << c.note;
        const std::string sentence = ViolationSentence(problem, soprano, faults[0]);
        EXPECT_NE(sentence.find(c.says), std::string::npos) << sentence;
        const std::string named = c.rule ? "(rule " + std::to_string(*c.rule) + ", " : "(rule ";
        EXPECT_EQ(sentence.find(named) != std::string::npos, c.rule.has_value()) << sentence;
    }
}

// A soprano passes the check exactly when every note passes the search's own tests.
TEST(CheckSoprano, AgreesWithTheSearchTestsOnRandomSopranos) {
    std::mt19937 gen(5);
    int valid = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const SearchProblem problem = testing::RandomProblem(gen, 5);
        std::array<std::int16_t, kPositions> s{};
        std::vector<std::int16_t> soprano;
        bool accepted = true;
        for (int b = 1; b <= problem.length; ++b) {
            // Mostly consonant notes so that some sopranos pass.
            const int d =
                std::array{4, 7, 8, 9, 12, 16, 3, 0}[std::uniform_int_distribution<int>(0, 7)(gen)];
            s[b] =
                static_cast<std::int16_t>(std::clamp(problem.cantus[b] + d, RND_MIN, RND_MAX - 1));
            accepted = accepted && testing::LiteralAccepts(problem, s, b, s[b]);
            soprano.push_back(s[b]);
        }
        const bool checked = CheckSoprano(problem, soprano).empty();
        ASSERT_EQ(checked, accepted) << "trial " << trial;
        valid += checked;
    }
    EXPECT_GT(valid, 200);
}

}  // namespace
}  // namespace discant
