// The second- and third-species rules: Fux's own lines pass under the defaults, and a table of
// the faults students make is flagged at the bar and beat where each one stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/species/species_piece.h"
#include "engine/species/species_tutor.h"
#include "tests/support/fux_examples.h"

namespace discant {
namespace {

RuleSwitchSet Defaults() {
    return DefaultSwitches(Rulebook::Textbook);
}

TEST(SpeciesRules, FuxsOwnLinesPassUnderTheDefaults) {
    int checked = 0;
    for (const testing::FuxExample& example : testing::FuxExamples()) {
        // The other species in the collection are left out here.
        if (example.piece.species != 2 && example.piece.species != 3) continue;
        ++checked;
        const SpeciesProblem problem = SpeciesProblemOf(example.piece, Defaults());
        const auto line = LineOfPiece(example.piece);
        // LineOfPiece returns either a line or a sentence saying why there is none. This must be
        // asserted before the line is taken out, since std::get throws on the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<SpeciesLine>(line))
            << "figure " << example.figure << ": " << std::get<std::string>(line);
        for (const SpeciesViolation& v : CheckSpeciesLine(problem, std::get<SpeciesLine>(line)))
            ADD_FAILURE() << "figure " << example.figure << ": " << v.sentence;
    }
    // Guards against a loop that passes because it found no examples to check.
    EXPECT_EQ(checked, 4);  // figures 33, 35, 55 and 56
}

// A Fux example with some slots rewritten, under the defaults with some switches changed.
struct FaultCase {
    const char* name;
    const char* figure;
    // Slots count from 0 through the whole line, two to a bar in second species and four in third.
    // Slot 7 of figure 33 is bar 4, beat 2; slot 11 of figure 55 is bar 3, beat 4.
    std::vector<std::pair<int, int>> edits;  // slot, pitch
    std::vector<std::pair<int, bool>> switches;
    // Where the violation is reported, which need not be the edited slot: a wrong note in slot 19,
    // bar 10, breaks the cadence rule at bar 11, beat 1.
    int bar, beat, rule;
    // False means that this very violation must be absent, as when a switch permits the figure.
    bool flagged = true;
};

// Starts from the defaults and the unedited example on each call, so no case affects another. A
// slot outside the line throws through at(), and an unknown figure fails the test and returns no
// violations.
std::vector<SpeciesViolation> CheckEdited(const FaultCase& c) {
    for (const testing::FuxExample& example : testing::FuxExamples()) {
        if (example.figure != c.figure) continue;
        RuleSwitchSet rules = Defaults();
        for (const auto& [rule, on] : c.switches) rules[static_cast<std::size_t>(rule)] = on;
        SpeciesLine line = std::get<SpeciesLine>(LineOfPiece(example.piece));
        for (const auto& [slot, pitch] : c.edits) line.at(static_cast<std::size_t>(slot)) = pitch;
        return CheckSpeciesLine(SpeciesProblemOf(example.piece, rules), line);
    }
    ADD_FAILURE() << "no figure " << c.figure;
    return {};
}

// Figures 33 and 55 lie above the cantus D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4; 35 and 56 below it.
const FaultCase kFaults[] = {
    {"a dissonant downbeat", "33", {{2, 67}}, {}, 2, 1, kSpDownbeatConsonant},
    {"a dissonant downbeat below", "56", {{4, 55}}, {}, 2, 1, kSpDownbeatConsonant},
    {"a dissonance left by a leap", "33", {{7, 67}}, {}, 4, 2, kSpWeakDissonancePasses},
    {"a neighbour note while they are off", "55", {{2, 62}}, {}, 1, 2, kSpWeakDissonancePasses},
    {"a neighbour note once they are on",
     "55",
     {{2, 62}},
     {{kSpNeighbourNotes, true}},
     1,
     2,
     kSpWeakDissonancePasses,
     false},
    {"a cambiata that steps down after its leap", "55", {{11, 69}}, {}, 3, 2, kSpCambiata},
    {"Fux's cambiata once the figure is off",
     "55",
     {},
     {{kSpCambiata, false}},
     3,
     2,
     kSpWeakDissonancePasses},
    {"octaves on successive downbeats joined by steps",
     "33",
     {{0, 74}, {1, 76}, {2, 77}, {3, 74}},
     {},
     2,
     1,
     kSpNoSteppedDownbeatParallels},
    {"fifths from the last quarter onto the downbeat",
     "55",
     {{3, 69}, {4, 72}, {5, 69}, {6, 71}, {7, 72}},
     {},
     2,
     1,
     kSpNoParallelAcrossBar},
    {"Fux's downbeat octaves a bar apart, read strictly",
     "55",
     {},
     {{kSpNoDownbeatParallels, true}},
     4,
     1,
     kSpNoDownbeatParallels},
    {"a cadence without the leading tone", "33", {{19, 72}}, {}, 11, 1, kSpCadence},
    {"a third-species cadence without it", "55", {{39, 72}}, {}, 11, 1, kSpCadence},
    {"a cadence below without it", "35", {{19, 60}}, {}, 11, 1, kSpCadence},
    {"a rest after the first note", "33", {{5, kRestSlot}}, {}, 3, 2, kSpOpeningRest},
    {"the opening rest while it is off", "35", {}, {{kSpOpeningRest, false}}, 1, 1, kSpOpeningRest},
};

// Only bar, beat and rule are matched. One edit may break several rules, so further violations do
// not fail a case, but they are listed in the message. The first row puts G4 over F4 on bar 2's
// downbeat, a second, and so expects the downbeat rule there.
TEST(SpeciesRules, TypicalFaultsAreFlaggedAtTheirBarAndBeat) {
    for (const FaultCase& c : kFaults) {
        const auto found = CheckEdited(c);
        const bool flagged = std::any_of(found.begin(), found.end(), [&](const auto& v) {
            return v.bar == c.bar && v.beat == c.beat && v.rule == c.rule;
        });
        std::string all;
        for (const auto& v : found) all += "\n  " + v.sentence;
        EXPECT_EQ(flagged, c.flagged) << c.name << ": rule " << c.rule << " at bar " << c.bar
                                      << ", beat " << c.beat << "; found:" << all;
    }
}

TEST(SpeciesRules, ASentenceNamesBarBeatNotesAndTheRule) {
    // CheckEdited reads only the figure, edits and switches, so the name, bar, beat and rule can
    // stay empty or zero. Slot 7 becomes G4 (67) over D4 (62), five semitones apart, which is the
    // fourth the sentence names.
    const auto found = CheckEdited({"", "33", {{7, 67}}, {}, 0, 0, 0});
    ASSERT_FALSE(found.empty());
    // Compares the first violation found, so the expected one must also come first in the
    // checker's order.
    EXPECT_EQ(found.front().sentence,
              "Bar 4, beat 2: G4 against D4 is a dissonant fourth, left by a leap; a dissonance "
              "on a weak beat must pass by step (rule 41)");
}

}  // namespace
}  // namespace discant
