/*
 * Pins what the single-rule predicates answer, where true means the candidate pitch is admitted,
 * and then checks the catalogue that numbers the rules and holds their default switches. Tables of
 * literal pitches drive the two-note rules and the scale filter, and sweeps over a pitch range
 * take over where the accepted set is short enough to write out. Pitches are semitone numbers:
 * read an interval case as the difference of two pitches and a scale case as the remainder by 12.
 * The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/rules.h"
#include "model/piece_edit.h"
#include "model/record_grid.h"

namespace discant {
namespace {

// One row for a rule that looks at two pitches. For the harmonic rules a is the cantus and b the
// soprano above it; for the melodic ones a is the earlier note and b the next, so 60, 66 is a rise
// of 6. std::function lets plain predicates and lambdas that fix an extra argument share one
// table.
struct PairCase {
    const char* rule;
    std::function<bool(int, int)> test;
    int a, b;
    bool expected;
};

// The rules as written, oddities included: only the major third, rule 3 blind to the candidate,
// direct motion only into the plain octave and fifth.
TEST(RulePredicates, AcceptAndRefuseAsTabled) {
    // Captures plus by value because the returned lambda outlives this call. With plus true the
    // same third is also accepted an octave wider: 60 to 76 is 16, which is 12 + 4.
    auto thirds = [](bool plus) {
        return [plus](int c, int s) { return HRulesAll3RDS(c, s, plus); };
    };
    // Rows come in pairs on either side of a limit, and the sign of the step matters. A rise of 6
    // fails the leap rule while a fall of 6 or even 40 passes, yet the seventh rule refuses 10 up
    // and 11 down alike. The skip rule is no plain upper limit: 11 fails, 12 passes and 13 fails
    // again.
    const PairCase cases[] = {
        {"3rds", thirds(true), 60, 64, true},
        {"3rds minor", thirds(true), 60, 63, false},
        {"3rds tenth +oct", thirds(true), 60, 76, true},
        {"3rds tenth", thirds(false), 60, 76, false},
        {"3rds below", thirds(true), 64, 60, false},
        {"M6", [](int c, int s) { return HRulesMajor6ths(c, s, false); }, 60, 69, true},
        {"M6 +oct", [](int c, int s) { return HRulesMajor6ths(c, s, true); }, 60, 81, true},
        {"M6 no +oct", [](int c, int s) { return HRulesMajor6ths(c, s, false); }, 60, 81, false},
        {"m6", [](int c, int s) { return HRulesMinor6ths(c, s, false); }, 60, 68, true},
        {"m6 +oct", [](int c, int s) { return HRulesMinor6ths(c, s, true); }, 60, 80, true},
        {"P5", [](int c, int s) { return HRulesPerf5THS(c, s, false); }, 60, 67, true},
        {"P5 +oct", [](int c, int s) { return HRulesPerf5THS(c, s, true); }, 60, 79, true},
        {"P5 twelfth", [](int c, int s) { return HRulesPerf5THS(c, s, false); }, 60, 79, false},
        {"octave", HRulesOctaves, 60, 72, true},
        {"octave double", HRulesOctaves, 60, 84, false},
        {"unison", HRulesUnisons, 60, 60, true},
        {"unison", HRulesUnisons, 60, 61, false},
        {"skips 12", MRulesNo2ConSkips, 60, 72, true},
        {"skips 13", MRulesNo2ConSkips, 60, 73, false},
        {"skips 10", MRulesNo2ConSkips, 60, 50, false},
        {"skips 11", MRulesNo2ConSkips, 60, 71, false},
        {"recover rise 6", MRulesRecoverLeaps, 60, 66, false},
        {"recover rise 5", MRulesRecoverLeaps, 60, 65, true},
        {"recover fall", MRulesRecoverLeaps, 66, 60, true},
        {"recover big fall", MRulesRecoverLeaps, 80, 40, true},
        {"repeat", MRulesNoReptPats, 60, 60, false},
        {"no repeat", MRulesNoReptPats, 60, 62, true},
        {"octave skip", MRulesNoSkipOctPlus, 60, 72, true},
        {"beyond octave", MRulesNoSkipOctPlus, 60, 47, false},
        {"tritone", MRulesNoTrit, 60, 54, false},
        {"fifth", MRulesNoTrit, 60, 67, true},
        {"seventh 10", MRulesNo7ths, 60, 70, false},
        {"seventh 11", MRulesNo7ths, 60, 49, false},
        {"sixth", MRulesNo7ths, 60, 69, true},
        {"3last semitone down", MRules3Last, 62, 61, true},
        {"3last semitone up", MRules3Last, 62, 63, false},
        {"3last repeat", MRules3Last, 62, 62, true},
        {"3last third up", MRules3Last, 62, 65, true},
        {"3last fourth", MRules3Last, 62, 67, false},
        {"2last two down", MRules2Last, 62, 60, true},
        {"2last one up", MRules2Last, 71, 72, true},
        {"2last two up", MRules2Last, 62, 64, false},
        {"cross equal", NoCrossVoices, 60, 60, true},
        {"cross below", NoCrossVoices, 60, 59, false},
    };
    // Labels such as "unison" occur twice, so the pitches are printed too, to tell which row
    // failed.
    for (const PairCase& c : cases) {
        EXPECT_EQ(c.test(c.a, c.b), c.expected) << c.rule << " (" << c.a << ", " << c.b << ")";
    }
}

// Over a cantus of 60 the accepted sopranos are 60 + 4, 60 + 7 and 60 + 12. The sweep starts below
// the cantus, so it also shows that the unison, the minor third, the tenth at 76 and any crossing
// soprano are refused.
TEST(RulePredicates, BeginAndEndAcceptMajorThirdFifthAndOctaveOnly) {
    for (int soprano = 40; soprano <= 90; ++soprano) {
        const bool expected = soprano == 64 || soprano == 67 || soprano == 72;
        EXPECT_EQ(HRulesBeginOn135(60, soprano), expected) << soprano;
        EXPECT_EQ(HRulesEndOn135(60, soprano), expected) << soprano;
    }
}

// Arguments run earlier cantus, earlier soprano, cantus, soprano. In the first case the cantus
// goes 48 to 50 and the soprano 57 to 62, ending 12 apart.
TEST(RulePredicates, DirectMotionNeedsBothVoicesMovingTheSameWay) {
    EXPECT_FALSE(NoDirectOctaves(48, 57, 50, 62));  // both rise into an octave
    EXPECT_TRUE(NoDirectOctaves(48, 64, 50, 62));   // contrary motion
    EXPECT_TRUE(NoDirectOctaves(50, 57, 50, 62));   // the cantus repeats
    EXPECT_FALSE(NoDirectOctaves(52, 66, 50, 62));  // both fall into an octave
    EXPECT_TRUE(NoDirectOctaves(48, 50, 50, 74));   // a double octave is not tested
    EXPECT_FALSE(NoDirect5ths(48, 50, 50, 57));
    EXPECT_TRUE(NoDirect5ths(48, 50, 50, 69));  // a twelfth is not tested
    EXPECT_TRUE(NoDirect5ths(48, 57, 50, 57));  // the soprano repeats
}

// One row for the scale filter. The position and length matter because some modes admit a leading
// tone only at length - 1, which is 9 in a piece of 10.
struct ScaleCase {
    int mode, key, playHead, length, pitch;
    bool expected;
};

// The exception rows differ in position alone: in kModal with key 2, pitch 61 is a semitone below
// the key note and passes at 9 but not at 8. The minor rows at position 3 show that both seventh
// degrees pass there without that exception.
TEST(MRulesNoChrom, FiltersEachModeAsTabled) {
    const ScaleCase cases[] = {
        {kMajor, 2, 3, 10, 60, false},  // row 2 lists pitch class 0
        {kMajor, 2, 3, 10, 61, true},
        {kMajor, 1, 3, 10, 62, true},  // row 1 lists nothing
        {kMajor, 1, 3, 10, 63, true},
        {kMajor, 0, 3, 10, 66, false},
        {kMinor, 9, 3, 10, 67, true},  // the seventh degree, both forms
        {kMinor, 9, 3, 10, 68, true},
        {kMinor, 9, 3, 10, 66, false},  // the relative major's row 0 lists 6
        {kMinor, 9, 3, 10, 65, true},
        {kModal, 5, 3, 10, 61, false},
        {kModal, 5, 3, 10, 62, true},
        {kModal, 2, 9, 10, 61, true},  // the leading tone at the penultimate position
        {kModal, 2, 8, 10, 61, false},
        {kPenta, 0, 9, 10, 59, true},  // leading tone exception
        {kPenta, 0, 8, 10, 59, false},
        {kPenta, 0, 8, 10, 61, true},
        {kPenta, 7, 8, 10, 60, false},
        {4, 0, 3, 10, 61, true},  // an unknown mode lets everything pass
        {-1, 0, 3, 10, 61, true},
    };
    for (const ScaleCase& c : cases) {
        // ScaleContext takes position, length, key, mode, an order unlike that of ScaleCase. The
        // four values are cast to the same type, so a swapped pair would still compile. The casts
        // are needed because braces refuse to narrow an int variable.
        const ScaleContext context{
            static_cast<std::int16_t>(c.playHead), static_cast<std::int16_t>(c.length),
            static_cast<std::int16_t>(c.key), static_cast<std::int16_t>(c.mode)};
        EXPECT_EQ(MRulesNoChrom(c.pitch, context), c.expected)
            << "mode " << c.mode << " key " << c.key << " at " << c.playHead << " pitch "
            << c.pitch;
    }
}

TEST(MRulesNoChrom, ModalAdmitsExactlyTheWhiteKeysInEveryKey) {
    const std::set<int> white = {0, 2, 4, 5, 7, 9, 11};
    for (int key = 0; key < 12; ++key) {
        for (int pitch = 33; pitch <= 91; ++pitch) {
            // Position 3 of 10 stays clear of the penultimate note, where the leading tone would
            // add a black key to the white ones in some keys.
            const ScaleContext context{3, 10, static_cast<std::int16_t>(key), kModal};
            EXPECT_EQ(MRulesNoChrom(pitch, context), white.count(pitch % 12) == 1);
        }
    }
}

// Rule numbers have gaps, so a number is not a position in the catalogue. The lookup must give
// null for exactly the seven unnamed numbers and an entry for the rest below TOTL_CHKBXS.
TEST(RuleCatalogue, HoldsTheTwentyThreeRulesWithTheirDefaults) {
    const auto catalogue = RuleCatalogue();
    ASSERT_EQ(catalogue.size(), 23u);
    const std::set<int> unnamed = {0, 8, 9, 10, 12, 13, 14};
    for (int n = 0; n < TOTL_CHKBXS; ++n)
        EXPECT_EQ(FindRule(n) == nullptr, unnamed.count(n) == 1) << n;
    EXPECT_EQ(FindRule(kMRulesNo7ths)->identifier, "kMRulesNo7ths");
    EXPECT_EQ(FindRule(kMRulesNo7ths)->meaning, "no seventh step");
    EXPECT_EQ(FindRule(kNoCrossVoices)->family, RuleFamily::VoiceLeading);

    const RuleSwitchSet defaults = DefaultRuleSwitches();
    for (int n = 0; n < TOTL_CHKBXS; ++n) EXPECT_EQ(defaults[n], n == kHRulesUnisons ? 0 : 1) << n;
    // The default is held both in the catalogue entry and in the switch set, so the two are
    // compared, indexed by the rule's own number because of the gaps.
    for (const RuleInfo& rule : catalogue) EXPECT_EQ(rule.defaultOn, defaults[rule.number] == 1);
}

}  // namespace
}  // namespace discant
