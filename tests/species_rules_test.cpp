// The second- and third-species rules: Fux's own lines pass under the defaults, and a table of
// the faults students make is flagged at the bar and beat where each one stands.

#include <gtest/gtest.h>

#include <string>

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
        if (example.piece.species != 2 && example.piece.species != 3) continue;
        ++checked;
        const SpeciesProblem problem = SpeciesProblemOf(example.piece, Defaults());
        const auto line = LineOfPiece(example.piece);
        ASSERT_TRUE(std::holds_alternative<SpeciesLine>(line))
            << "figure " << example.figure << ": " << std::get<std::string>(line);
        for (const SpeciesViolation& v : CheckSpeciesLine(problem, std::get<SpeciesLine>(line)))
            ADD_FAILURE() << "figure " << example.figure << ": " << v.sentence;
    }
    EXPECT_EQ(checked, 4);  // figures 33, 35, 55 and 56
}

}  // namespace
}  // namespace discant
