// The first species' melodic rules (30-38) on the lines of second to fifth species: Fux's own
// lines under the defaults and under the Strict set, a table of faults flagged at their bar and
// beat in each species, the words of their sentences, and the search's counts with the rules on
// against a plain walk over every line.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/species/fifth_species_rules.h"
#include "engine/species/species_piece.h"
#include "engine/species/species_search.h"
#include "engine/species/species_tutor.h"
#include "model/key_mode.h"
#include "tests/support/fux_examples.h"

namespace discant {
namespace {

bool Melodic(int rule) {
    return rule >= kFirstMelodicRule && rule <= kLastMelodicRule;
}

RuleSwitchSet Strict() {
    return *StrictSwitches(Rulebook::Textbook);
}

const testing::FuxExample& Figure(const std::string& figure) {
    static const std::vector<testing::FuxExample> examples = testing::FuxExamples();
    for (const testing::FuxExample& example : examples)
        if (example.figure == figure) return example;
    ADD_FAILURE() << "no figure " << figure;
    return examples.front();
}

std::vector<SpeciesViolation> Check(const testing::FuxExample& example, const RuleSwitchSet& rules,
                                    const std::vector<std::pair<int, int>>& edits = {}) {
    SpeciesLine line = std::get<SpeciesLine>(LineOfPiece(example.piece));
    for (const auto& [slot, content] : edits) line.at(static_cast<std::size_t>(slot)) = content;
    return CheckSpeciesLine(SpeciesProblemOf(example.piece, rules), line);
}

using Mark = std::tuple<int, int, int>;  // bar, beat, rule

// What the Strict set refuses in Fux's lines of the later species, melodic rules only: each a
// stricter teacher's objection (the comments say which), and nothing else.
TEST(SpeciesMelody, FuxsLinesUnderTheDefaultsAndUnderStrict) {
    const std::vector<std::pair<std::string, std::set<Mark>>> expected = {
        {"33", {}},
        // D3-A3-C#4: two leaps up outline a major seventh.
        {"35", {{10, 2, 30}}},
        {"55", {}},
        {"56", {}},
        // A4-C5-F5 (struck; the ties strike nothing): the larger leap lies above.
        {"73", {{7, 2, 30}}},
        {"74", {}},
        {"82", {}},
        // B3-A3 eighths, then B3 and A3: the line swings between two notes.
        {"83", {{4, 4, 34}}},
    };
    for (const auto& [figure, marks] : expected) {
        const testing::FuxExample& example = Figure(figure);
        for (const SpeciesViolation& v : Check(example, DefaultSwitches(Rulebook::Textbook)))
            ADD_FAILURE() << "figure " << figure << " under the defaults: " << v.sentence;
        std::set<Mark> found;
        std::string all;
        for (const SpeciesViolation& v : Check(example, Strict())) {
            if (!Melodic(v.rule)) continue;
            found.insert({v.bar, v.beat, v.rule});
            all += "\n  " + v.sentence;
        }
        EXPECT_EQ(found, marks) << "figure " << figure << " under Strict:" << all;
    }
}

struct FaultCase {
    const char* name;
    const char* figure;
    std::vector<std::pair<int, int>> edits;  // slot, content
    Mark mark;
};

// Figures 33, 55, 73 and 82 lie above the cantus D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4; 56 below it.
const FaultCase kFaults[] = {
    // Second species: slot 2b - 2 is bar b's downbeat.
    {"two leaps up outlining a seventh", "33", {{2, 79}}, {2, 1, 30}},
    {"a tritone between turning points",
     "33",
     {{3, 67}, {4, 65}, {5, 67}, {6, 69}, {7, 71}, {8, 69}},
     {5, 1, 31}},
    {"a note struck three times", "33", {{2, 74}, {3, 74}}, {2, 2, 32}},
    {"a note struck four times", "33", {{2, 74}, {3, 74}, {4, 74}}, {3, 1, 33}},
    {"a line swinging between two notes", "33", {{5, 69}, {6, 71}, {7, 69}, {8, 71}}, {5, 1, 34}},
    {"a range beyond a tenth", "33", {{14, 84}}, {8, 1, 36}},
    {"a unison to an octave in contrary motion", "33", {{5, 64}, {6, 74}}, {4, 1, 37}},
    // Third species: slot 4b - 4 is bar b's downbeat.
    {"quarters outlining a seventh", "55", {{5, 74}, {6, 79}}, {2, 3, 30}},
    {"quarters beyond a tenth", "56", {{17, 69}}, {5, 2, 36}},
    {"a quarter struck three times", "55", {{1, 62}, {2, 62}}, {1, 3, 32}},
    // Fourth species: slot 2b - 1 is bar b's weak half, struck and tied into bar b + 1.
    {"four leaps in a row among the notes struck",
     "73",
     {{15, 72}, {16, 72}, {17, 77}, {18, 77}},
     {9, 2, 35}},
    {"a tie is no repeated note, a note struck again is",
     "73",
     {{5, 74}, {6, 74}, {7, 74}},
     {4, 2, 32}},
    // Fifth species: the quarter cells of fig. 82.
    {"a florid line beyond a tenth", "82", {{2, 57}}, {4, 3, 36}},
};

TEST(SpeciesMelody, FaultsAreFlaggedAtTheNoteThatBreaksTheRuleUnderStrict) {
    for (const FaultCase& c : kFaults) {
        const auto found = Check(Figure(c.figure), Strict(), c.edits);
        const bool flagged = std::any_of(found.begin(), found.end(), [&](const auto& v) {
            return Mark{v.bar, v.beat, v.rule} == c.mark;
        });
        std::string all;
        for (const auto& v : found) all += "\n  " + v.sentence;
        EXPECT_TRUE(flagged) << c.name << ": rule " << std::get<2>(c.mark) << " at bar "
                             << std::get<0>(c.mark) << ", beat " << std::get<1>(c.mark)
                             << "; found:" << all;
    }
}

TEST(SpeciesMelody, ASentenceSaysWhatTheLineSings) {
    const auto found = Check(Figure("73"), Strict(), {{5, 74}, {6, 74}, {7, 74}});
    const auto v =
        std::find_if(found.begin(), found.end(), [](const auto& f) { return f.rule == 32; });
    ASSERT_NE(v, found.end());
    EXPECT_EQ(
        v->sentence,
        "Bar 4, beat 2: the counterpoint strikes D5 three times in a row; a note may be sung at "
        "most twice in a row (rule 32)");
}

// Lines of notes struck, whatever the other rules say of them: more than half of the moves leap,
// never four in a row; or exactly half.
TEST(SpeciesMelody, MostlyStepsCountsTheMovesBetweenTheNotesStruck) {
    auto marks = [](int species, const SpeciesLine& line) {
        SpeciesProblem problem = SpeciesProblemOf(Figure("73").piece, Strict());
        problem.species = species;
        problem.cantus.length = species == 4 ? 5 : 3;
        std::set<Mark> found;
        for (const SpeciesViolation& v : CheckSpeciesLine(problem, line))
            if (v.rule == 35) found.insert({v.bar, v.beat, v.rule});
        return found;
    };
    // Certain once the leaps outnumber the moves that can still come.
    EXPECT_EQ(marks(4, {kRestSlot, 60, 64, 67, 65, 69, 72, 71, 67}), (std::set<Mark>{{4, 1, 35}}));
    EXPECT_EQ(marks(4, {kRestSlot, 60, 64, 65, 69, 70, 74, 75, 77}), std::set<Mark>{});
    // The florid line leaves the rule out.
    EXPECT_EQ(marks(5, {60, 64, 67, 65, 69, 72, 71, 67, 64}), std::set<Mark>{});
}

// In D Minor over D4 F4 E4 D4 (or D4 E4 D4), under the defaults: the unraised seventh may not
// rise to the tonic, but the third species' cadence formula leaves the raised one by a third.
TEST(SpeciesMelody, RaisedNotesOfMinorInTheLaterSpecies) {
    auto check = [](std::vector<int> cantus, int species, const SpeciesLine& line) {
        SpeciesProblem problem;
        for (int pitch : cantus)
            problem.cantus.cantus[static_cast<std::size_t>(++problem.cantus.length)] =
                static_cast<std::int16_t>(pitch);
        problem.cantus.keyNumber = 2;
        problem.cantus.keyModeNumber = kMinor;
        problem.cantus.rules = DefaultSwitches(Rulebook::Textbook);
        problem.cantus.rulebook = Rulebook::Textbook;
        problem.species = species;
        std::set<Mark> marks;
        for (const SpeciesViolation& v : CheckSpeciesLine(problem, line))
            if (Melodic(v.rule)) marks.insert({v.bar, v.beat, v.rule});
        return marks;
    };
    // A4 F4 | C5 D5 | E5 C#5 | D5: C5 rises to D5.
    EXPECT_EQ(check({62, 65, 64, 62}, 2, {69, 65, 72, 74, 76, 73, 74}),
              (std::set<Mark>{{2, 2, 38}}));
    // A4 F4 G4 A4 | C#5 A4 B4 C#5 | D5.
    EXPECT_EQ(check({62, 64, 62}, 3, {69, 65, 67, 69, 73, 69, 71, 73, 74}), std::set<Mark>{});
    // The raised seventh left by a third anywhere else: C#5 A4 in the next-to-last bar's middle.
    EXPECT_EQ(check({62, 64, 62}, 3, {69, 65, 67, 69, 71, 73, 69, 73, 74}),
              (std::set<Mark>{{2, 3, 38}}));
}

}  // namespace
}  // namespace discant
