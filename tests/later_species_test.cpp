// Fourth and fifth species: Fux's own syncopated and florid lines pass under the defaults, and
// the faults students make with ties, suspensions and florid rhythms are flagged at the bar and
// beat where each one stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/species/fifth_species_rules.h"
#include "engine/species/fourth_species_rules.h"
#include "engine/species/species_model_draw.h"
#include "engine/species/species_piece.h"
#include "engine/species/species_tutor.h"
#include "tests/support/fux_examples.h"

namespace discant {
namespace {

// Returns a reference into a static list built on the first call, so the result stays valid for
// the whole run and callers need not copy it. An unknown number records a test failure and yields
// the first example, which lets the caller go on with a usable piece; this needs the list to be
// non-empty.
const testing::FuxExample& Figure(const std::string& number) {
    static const std::vector<testing::FuxExample> examples = testing::FuxExamples();
    for (const testing::FuxExample& example : examples)
        if (example.figure == number) return example;
    ADD_FAILURE() << "no figure " << number;
    return examples.front();
}

// Figures 73 and 82 lie above the cantus D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4, 74 and 83 below it.
// Fourth species' slots: 0 the half rest, then the weak half of bar 1, the downbeat of bar 2, ...;
// fifth species' are quarter cells: 0 and 1 the half rest, 2 the third quarter of bar 1, ...
struct Edited {
    const char* figure;
    // Edits are written in order over the figure's own line, so slots not named here keep Fux's
    // notes. Besides a pitch, the value may be a marker such as kHoldSlot or an EighthPair.
    std::vector<std::pair<int, int>> edits;  // slot, pitch
    std::vector<std::pair<int, bool>> switches;
};

// Runs the checker on a figure after applying the row's changes. Switches start from the Textbook
// defaults and the line is a copy, so one case cannot leak into the next.
std::vector<SpeciesViolation> Check(const Edited& c) {
    const Piece& piece = Figure(c.figure).piece;
    RuleSwitchSet rules = DefaultSwitches(Rulebook::Textbook);
    for (const auto& [rule, on] : c.switches) rules[static_cast<std::size_t>(rule)] = on;
    const auto read = LineOfPiece(piece);
    if (const auto* error = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << "figure " << c.figure << ": " << *error;
        // The empty result reads as a line without faults, but the failure recorded above still
        // fails the test.
        return {};
    }
    SpeciesLine line = std::get<SpeciesLine>(read);
    // The checked access throws on a slot outside the line, so a mistyped slot number cannot write
    // past its end.
    for (const auto& [slot, pitch] : c.edits) line.at(static_cast<std::size_t>(slot)) = pitch;
    return CheckSpeciesLine(SpeciesProblemOf(piece, rules), line);
}

TEST(LaterSpecies, FuxsOwnLinesPassUnderTheDefaults) {
    for (const char* figure : {"73", "74", "82", "83"}) {
        EXPECT_EQ(Figure(figure).piece.species, figure[0] == '7' ? 4 : 5);
        for (const SpeciesViolation& v : Check({figure, {}, {}}))
            ADD_FAILURE() << "figure " << figure << ": " << v.sentence;
    }
}

struct FaultCase {
    const char* name;
    Edited line;
    // Bar and beat count from 1. A beat is a half note in fourth species and a quarter in fifth.
    int bar, beat, rule;
    // When false, the row demands that this rule is not reported at this place; other violations
    // may still be found.
    bool flagged = true;
};

// In fourth species slot s lies in bar s/2 + 1 on half s%2 + 1; in fifth it lies in bar s/4 + 1 on
// quarter s%4 + 1, so slot 29 is bar 8, beat 2. The expected place is where the fault stands,
// which may differ from the edited slot. In the first row slot 3, the weak half of bar 2, becomes
// F5, so the D5 on bar 3's downbeat is no longer tied and is flagged there. Slot 17 is the second
// half of bar 9, yet its wrong resolution is reported on beat 1, with the suspension.
const FaultCase kFaults[] = {
    {"an unprepared suspension", {"73", {{3, 77}}, {}}, 3, 1, kS4SuspensionPrepared},
    {"a suspension resolved upward", {"73", {{17, 77}}, {}}, 9, 1, kS4SuspensionResolves},
    {"a suspension resolved by a leap below", {"74", {{5, 57}}, {}}, 3, 1, kS4SuspensionResolves},
    {"a dissonant preparation", {"73", {{3, 76}, {4, 76}}, {}}, 2, 2, kS4PreparationConsonant},
    {"a 7-6 chain broken by fifths on the weak halves",
     {"73", {{15, 74}, {16, 74}, {17, 72}}, {}},
     9,
     2,
     kS4NoPreparationParallels},
    {"a cadence without the suspension", {"73", {{18, 76}}, {}}, 10, 1, kS4Cadence},
    {"a cadence below without the suspension", {"74", {{18, 57}}, {}}, 10, 1, kS4Cadence},
    {"a ninth prepared by an octave", {"73", {{3, 77}, {4, 77}, {5, 76}}, {}}, 3, 1, kS4NineEight},
    {"a seventh suspended below",
     {"74", {{13, 57}, {14, 57}, {15, 55}}, {}},
     8,
     1,
     kS4SuspensionKinds},
    {"Fux's break once the tie may not break",
     {"73", {}, {{kS4BreakSyncopation, false}}},
     6,
     1,
     kS4BreakSyncopation},
    {"a third break", {"73", {{4, 76}, {6, 74}}, {}}, 6, 1, kS4FewBreaks},
    {"a line that opens without its rest", {"73", {{0, 69}}, {}}, 1, 1, kS4OpeningRest},
    {"the same line once the rest is not required",
     {"73", {{0, 69}}, {{kS4OpeningRest, false}}},
     1,
     1,
     kS4OpeningRest,
     false},
    {"fifths on successive downbeats",
     {"74", {{5, 55}, {6, 55}, {8, 60}}, {}},
     5,
     1,
     kS4NoDownbeatParallels},
    // Fifth species.
    {"an eighth pair by leap", {"82", {{29, EighthPair(76, 72)}}, {}}, 8, 2, kS5EighthPairs},
    {"a quarter tied to a half", {"82", {{20, kHoldSlot}, {21, kHoldSlot}}, {}}, 6, 1, kS5Rhythms},
    {"a quarter, a half, a quarter", {"82", {{10, kHoldSlot}}, {}}, 3, 3, kS5Rhythms},
    {"a dissonant downbeat struck", {"82", {{12, 64}}, {}}, 4, 1, kS4SuspensionPrepared},
    {"a florid suspension resolved upward", {"82", {{34, 77}}, {}}, 9, 1, kS4SuspensionResolves},
    {"a passing quarter left by a leap", {"82", {{7, 69}}, {}}, 2, 3, kSpWeakDissonancePasses},
    {"a florid cadence without the suspension", {"82", {{36, 76}}, {}}, 10, 1, kS4Cadence},
    {"Fux's decorated resolution once decorations are off",
     {"83", {}, {{kS5DecoratedResolution, false}}},
     4,
     2,
     kS5DecoratedResolution},
};

TEST(LaterSpecies, TypicalFaultsAreFlaggedAtTheirBarAndBeat) {
    for (const FaultCase& c : kFaults) {
        const auto found = Check(c.line);
        // Bar, beat and rule must agree in a single violation. Further violations are tolerated,
        // because one edit can break several rules at once.
        const bool flagged = std::any_of(found.begin(), found.end(), [&](const auto& v) {
            return v.bar == c.bar && v.beat == c.beat && v.rule == c.rule;
        });
        std::string all;
        for (const auto& v : found) all += "\n  " + v.sentence;
        EXPECT_EQ(flagged, c.flagged) << c.name << ": rule " << c.rule << " at bar " << c.bar
                                      << ", beat " << c.beat << "; found:" << all;
    }
}

TEST(LaterSpecies, SentencesNameTheSuspensionAndWhereItGoes) {
    // Slot 17 is the weak half of bar 9: E5 (76) over F4 (65) is 11 semitones, and the edit moves
    // it up to 77. The sentence is read from the front of the list, so this fault must also be the
    // first one reported.
    const auto upward = Check({"73", {{17, 77}}, {}});
    ASSERT_FALSE(upward.empty());
    EXPECT_EQ(upward.front().sentence,
              "Bar 9: the suspended E5 over F4 is a dissonant major seventh; it must resolve down "
              "by step, but moves up to F5 (rule 63)");
    const auto unprepared = Check({"73", {{3, 77}}, {}});
    ASSERT_FALSE(unprepared.empty());
    EXPECT_EQ(unprepared.front().sentence,
              "Bar 3, beat 1: D5 against E4 is a dissonant minor seventh, struck afresh on the "
              "downbeat; a dissonance on the downbeat must be prepared: tied from a consonance "
              "on the weak half before (rule 62)");
}

// A model line of fourth or fifth species is a line the rules allow, never a failed draw.
TEST(LaterSpecies, ModelDrawsGiveLinesThatPassTheirCheck) {
    for (const char* figure : {"73", "74", "82", "83"}) {
        const SpeciesProblem problem =
            SpeciesProblemOf(Figure(figure).piece, DefaultSwitches(Rulebook::Textbook));
        // A fixed seed makes the draws repeatable, and a new source for each figure keeps its
        // draws independent of the figures before it. The five runs share the source, so they
        // continue one random sequence and do not restart it.
        RandomSource random(4);
        SpeciesModelDrawer drawer(problem);
        for (int run = 0; run < 5; ++run) {
            const SpeciesDraw draw = drawer.Draw(random);
            ASSERT_TRUE(draw.complete) << "figure " << figure;
            for (const SpeciesViolation& v : CheckSpeciesLine(problem, draw.line))
                ADD_FAILURE() << "figure " << figure << ": " << v.sentence;
        }
    }
}

}  // namespace
}  // namespace discant
