// The exact search of second and third species: its counts against a plain search that asks
// the judge about every note, its draws even and every one passing its own check, "none"
// proven with an admissible beginning, hints that lead to lines, and lines above and below every
// sample cantus of the modes Fux writes in.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "engine/line_figures.h"
#include "engine/species/fifth_species_rules.h"
#include "engine/species/fourth_species_rules.h"
#include "engine/species/species_model_draw.h"
#include "engine/species/species_piece.h"
#include "engine/species/species_tutor.h"
#include "model/key_mode.h"
#include "storage/samples.h"
#include "tests/support/chi_square.h"

namespace discant {
namespace {

SpeciesProblem Exercise(std::initializer_list<int> cantus, int species, bool below,
                        std::int16_t mode = kDorian) {
    SpeciesProblem problem;
    for (int pitch : cantus)
        problem.cantus.cantus[static_cast<std::size_t>(++problem.cantus.length)] =
            static_cast<std::int16_t>(pitch);
    problem.cantus.keyNumber = static_cast<std::int16_t>(*cantus.begin() % 12);
    problem.cantus.keyModeNumber = mode;
    problem.cantus.rules = DefaultSwitches(Rulebook::Textbook);
    problem.cantus.rulebook = Rulebook::Textbook;
    problem.cantus.below = below;
    problem.species = species;
    return problem;
}

// Every line, by a depth-first walk that asks the judge about every pitch and the rest: no masks,
// no memo.
void EveryLine(const SpeciesJudge& judge, const SlotState& state, SpeciesLine& line,
               std::vector<SpeciesLine>& lines) {
    if (state.slot == judge.Layout().Count()) {
        lines.push_back(line);
        return;
    }
    std::vector<int> tries{kRestSlot};
    for (int x = RND_MIN; x < RND_MAX; ++x) tries.push_back(x);
    if (judge.Problem().species == 5) {
        tries.push_back(kHoldSlot);
        for (int a = RND_MIN; a < RND_MAX; ++a)
            for (int b : {a - 2, a - 1, a + 1, a + 2}) tries.push_back(EighthPair(a, b));
    }
    for (int x : tries) {
        std::uint32_t memory = 0;
        if (!judge.Judge(state, x, memory, [](SlotFault) { return false; })) continue;
        line.push_back(x);
        EveryLine(judge, judge.After(state, x, memory), line, lines);
        line.pop_back();
    }
}

std::vector<SpeciesLine> EveryLine(const SpeciesProblem& problem) {
    const SpeciesJudge judge(problem);
    std::vector<SpeciesLine> lines;
    SpeciesLine line;
    EveryLine(judge, {}, line, lines);
    return lines;
}

// Short cantus firmi that end by step, with the switch changes that make them interesting.
struct Short {
    const char* name;
    SpeciesProblem problem;
};
std::vector<Short> Shorts() {
    std::vector<Short> shorts{
        {"second species above", Exercise({62, 65, 64, 62}, 2, false)},
        {"second species below", Exercise({62, 65, 64, 62}, 2, true)},
        {"third species above", Exercise({62, 64, 62}, 3, false)},
        {"third species below", Exercise({62, 64, 62}, 3, true)},
        {"fourth species above", Exercise({62, 65, 64, 62}, 4, false)},
        {"fourth species below", Exercise({62, 65, 64, 62}, 4, true)},
        {"fifth species above", Exercise({62, 64, 62}, 5, false)},
        {"fifth species below", Exercise({62, 64, 62}, 5, true)},
        {"third species with neighbours, strict downbeats", Exercise({65, 64, 62}, 3, false)},
    };
    shorts.back().problem.cantus.rules[kSpNeighbourNotes] = 1;
    shorts.back().problem.cantus.rules[kSpNoDownbeatParallels] = 1;
    // With no rule reading the note two back, the search forgets it.
    shorts.push_back(
        {"fourth species without the rules of two leaps", Exercise({62, 65, 64, 62}, 4, false)});
    shorts.push_back(
        {"fifth species without the rules of two notes back", Exercise({62, 64, 62}, 5, false)});
    for (int rule : {int{kSpRecoverLeaps}, int{kSpTwoLeapsInOctave}, int{kS4NoDownbeatParallels}})
        shorts[shorts.size() - 2].problem.cantus.rules[static_cast<std::size_t>(rule)] = 0;
    for (int rule : {kSpRecoverLeaps, kSpTwoLeapsInOctave, kSpWeakDissonancePasses})
        shorts.back().problem.cantus.rules[static_cast<std::size_t>(rule)] = 0;
    // The Strict set: the first species' melodic rules (30-38) read the line too, and the search
    // remembers what they read of it. In Minor the raised notes lead up, but the third species'
    // cadence formula leaves the leading tone by a third.
    std::vector<Short> strict{
        {"second species above, Strict", Exercise({62, 65, 64, 62}, 2, false)},
        {"second species below, Strict", Exercise({62, 65, 64, 62}, 2, true)},
        {"third species above, Strict", Exercise({62, 64, 62}, 3, false)},
        {"third species in Minor, Strict", Exercise({62, 64, 62}, 3, false, kMinor)},
        {"fourth species above, Strict", Exercise({62, 65, 64, 62}, 4, false)},
        {"fifth species above, Strict", Exercise({62, 64, 62}, 5, false)},
        {"fifth species below, Strict", Exercise({62, 64, 62}, 5, true)},
    };
    for (Short& s : strict) {
        s.problem.cantus.rules = *StrictSwitches(Rulebook::Textbook);
        shorts.push_back(s);
    }
    return shorts;
}

TEST(SpeciesSearch, CountsEveryLineThePlainWalkFinds) {
    for (const Short& s : Shorts()) {
        const auto lines = EveryLine(s.problem);
        EXPECT_GT(lines.size(), 1u) << s.name;
        EXPECT_EQ(SpeciesCounter(s.problem).Lines(), WideCount(lines.size())) << s.name;
    }
}

// With every rule off each of the 25 slots of seven bars takes any of the 59 pitches: a count
// far past 128 bits, exact in every digit.
TEST(SpeciesSearch, CountsPastAnyMachineWord) {
    SpeciesProblem free = Exercise({62, 65, 64, 62, 67, 65, 62}, 3, false);
    free.cantus.rules.fill(0);
    EXPECT_EQ(SpeciesCounter(free).Lines().Digits(),
              "186767063731142903704726804589371204839721499");
}

// A florid line of fifteen bars with every rule off: the first note any of 59 pitches, each
// first or third quarter also the note held on, each second or fourth also one of 230 eighth
// pairs, the last bar a pitch or the note held on. About 2^401 lines.
TEST(SpeciesSearch, CountsFloridLinesPastFourHundredBits) {
    SpeciesProblem free =
        Exercise({62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 67, 65, 64, 64, 62}, 5, false);
    free.cantus.rules.fill(0);
    EXPECT_EQ(SpeciesCounter(free).Lines().Digits(),
              "32079749144662849236374347781857581026190176168121825701432131584000000000000000000"
              "00000000000000000000000000000000000000");
}

TEST(SpeciesSearch, DrawsEveryLineEquallyOften) {
    for (const Short& s : Shorts()) {
        const auto lines = EveryLine(s.problem);
        constexpr int kRuns = 4000;
        SpeciesCounter counter(s.problem);
        RandomSource random(7);
        std::mt19937 pick(11);
        std::uniform_int_distribution<std::size_t> any(0, lines.size() - 1);
        std::map<SpeciesLine, int> drawn, even;
        for (int run = 0; run < kRuns; ++run) {
            const SpeciesDraw draw = counter.Draw(random);
            ASSERT_TRUE(draw.complete) << s.name;
            ++drawn[draw.line];
            ++even[lines[any(pick)]];
        }
        const auto test = testing::ChiSquareHomogeneity(drawn, even);
        EXPECT_GE(test.degreesOfFreedom, 1) << s.name;
        EXPECT_FALSE(test.Rejects())
            << s.name << ": chi2 " << test.statistic << " on " << test.degreesOfFreedom << " df";
    }
}

// Model lines of every species against a sample drawn straight from the weights of every line;
// uniform draws against the same sample show that the test tells the two apart.
TEST(SpeciesSearch, ModelDrawsEachLineInProportionToItsWeight) {
    for (const Short& s : Shorts()) {
        const auto lines = EveryLine(s.problem);
        SpeciesModelDrawer drawer(s.problem);
        std::vector<double> weights;
        for (const SpeciesLine& line : lines) weights.push_back(drawer.WeightOf(line));
        double sum = 0;
        for (double w : weights) sum += w;
        EXPECT_NEAR(drawer.TotalWeight() / sum, 1.0, 1e-12) << s.name;
        EXPECT_GT(*std::ranges::max_element(weights), 5 * *std::ranges::min_element(weights))
            << s.name << ": weights that differ enough to test";
        constexpr int kRuns = 4000;
        RandomSource random(7);
        std::mt19937 pick(11);
        std::discrete_distribution<std::size_t> byWeight(weights.begin(), weights.end());
        SpeciesCounter uniform(s.problem);
        std::map<SpeciesLine, int> drawn, even, expected;
        for (int run = 0; run < kRuns; ++run) {
            const SpeciesDraw draw = drawer.Draw(random);
            ASSERT_TRUE(draw.complete) << s.name;
            ASSERT_GT(drawer.WeightOf(draw.line), 0.0) << s.name << ": a line the rules refuse";
            ++drawn[draw.line];
            ++even[uniform.Draw(random).line];
            ++expected[lines[byWeight(pick)]];
        }
        const auto test = testing::ChiSquareHomogeneity(drawn, expected);
        EXPECT_FALSE(test.Rejects())
            << s.name << ": chi2 " << test.statistic << " on " << test.degreesOfFreedom << " df";
        EXPECT_TRUE(testing::ChiSquareHomogeneity(even, expected).Rejects()) << s.name;
    }
}

const std::initializer_list<int> kFuxCantus = {62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 62};

// "Mostly steps" (rule 35) does not judge second and third species, which leaves uniform draws
// free to leap about; model lines over Fux's cantus leap far less.
TEST(SpeciesSearch, ModelLinesLeapLessThanAnyLines) {
    for (int species : {2, 3}) {
        const SpeciesProblem problem = Exercise(kFuxCantus, species, false);
        SpeciesCounter counter(problem);
        SpeciesModelDrawer model(problem);
        RandomSource random(9);
        double anyLeaps = 0, modelLeaps = 0;
        for (int run = 0; run < 100; ++run) {
            const SpeciesLine shaped = model.Draw(random).line;
            for (const auto& v : CheckSpeciesLine(problem, shaped)) ADD_FAILURE() << v.sentence;
            SpeciesLine any = counter.Draw(random).line, sung = shaped;
            std::erase(any, kRestSlot);
            std::erase(sung, kRestSlot);
            anyLeaps += FiguresOf(any).LeapShare();
            modelLeaps += FiguresOf(sung).LeapShare();
        }
        EXPECT_LT(modelLeaps, 0.75 * anyLeaps)
            << "species " << species << ": " << modelLeaps / 100 << " against " << anyLeaps / 100;
    }
}

TEST(SpeciesSearch, EveryDrawnLinePassesItsOwnCheck) {
    RandomSource random(3);
    for (int species : {2, 3, 4, 5}) {
        for (bool below : {false, true}) {
            const SpeciesProblem problem = Exercise(kFuxCantus, species, below);
            SpeciesCounter counter(problem);
            for (int run = 0; run < 40; ++run) {
                const SpeciesDraw draw = counter.Draw(random);
                ASSERT_TRUE(draw.complete);
                for (const auto& v : CheckSpeciesLine(problem, draw.line))
                    ADD_FAILURE() << "species " << species << (below ? " below: " : " above: ")
                                  << v.sentence;
            }
        }
    }
}

TEST(SpeciesSearch, NoneIsProvenWithAnAdmissibleBeginningAndExplained) {
    // The cantus leaps to its final: no cadence can close it.
    const SpeciesProblem problem = Exercise({62, 65, 64, 69, 62}, 3, false);
    SpeciesCounter counter(problem);
    EXPECT_TRUE(counter.Lines().IsZero());
    RandomSource random(5);
    const SpeciesDraw draw = counter.Draw(random);
    EXPECT_FALSE(draw.complete);
    EXPECT_EQ(draw.filled, counter.Reach());
    EXPECT_EQ(draw.filled, counter.Judge().Layout().Last()) << "all but the final note";
    EXPECT_TRUE(CheckSpeciesLine(problem, draw.line).empty());

    const SpeciesExplanation why = ExplainSpecies(problem);
    EXPECT_FALSE(why.solvable);
    EXPECT_EQ(why.reach, draw.filled);
    ASSERT_EQ(why.relaxations.size(), 1u);
    EXPECT_EQ(why.relaxations[0].rule, kSpCadence);
    EXPECT_FALSE(why.relaxations[0].on);
    SpeciesProblem lifted = problem;
    lifted.cantus.rules[kSpCadence] = 0;
    EXPECT_EQ(why.relaxations[0].count, SpeciesCounter(lifted).Lines());
}

TEST(SpeciesSearch, HintsNameTheNotesThatLeadToLines) {
    const SpeciesProblem problem = Exercise(kFuxCantus, 2, false);
    // Fux's figure 33, its first three bars written.
    SpeciesLine line{69, 74, 69, 71, 72, 67};
    SpeciesHint hint = SpeciesHintFor(problem, line);
    ASSERT_TRUE(hint.slot);
    EXPECT_EQ(hint.bar, 4);
    EXPECT_EQ(hint.beat, 1);
    EXPECT_TRUE(std::find(hint.notes.begin(), hint.notes.end(), 69) != hint.notes.end())
        << "Fux's own A4";
    SpeciesCounter counter(problem);
    for (int x = RND_MIN; x < RND_MAX; ++x) {
        SpeciesLine longer = line;
        longer.push_back(x);
        const bool listed = std::find(hint.notes.begin(), hint.notes.end(), x) != hint.notes.end();
        std::optional<SlotState> state = SpeciesCounter::Start();
        for (int note : longer) state = state ? counter.Follow(*state, note) : std::nullopt;
        EXPECT_EQ(listed, state && !counter.LinesFrom(*state).IsZero()) << x;
    }
    // A dissonant downbeat is the first faulty beat.
    line[2] = 67;
    hint = SpeciesHintFor(problem, line);
    EXPECT_EQ(hint.bar, 2);
    EXPECT_EQ(hint.beat, 1);
    EXPECT_TRUE(hint.completable);
}

TEST(SpeciesSearch, EverySampleOfFuxsSixModesEndingByStepHasLinesAboveAndBelow) {
    for (const SampleCantus& sample : SampleLibrary()) {
        const auto mode = ParseKeyMode(sample.mode);
        ASSERT_TRUE(mode) << sample.mode;
        if (*mode != kDorian && *mode != kPhrygian && *mode != kLydian && *mode != kMixolydian &&
            *mode != kAeolian && *mode != kIonian)
            continue;
        const int n = sample.Length();
        const int last = sample.records[static_cast<std::size_t>(n)].pitch;
        const int before = sample.records[static_cast<std::size_t>(n - 1)].pitch;
        if (std::abs(last - before) > 2) continue;
        Piece piece;
        SetSampleCantus(piece, sample.records);
        piece.mode = *mode;
        for (int species : {2, 3, 4, 5}) {
            piece.species = static_cast<std::int8_t>(species);
            for (CantusPlace place : {CantusPlace::Lower, CantusPlace::Upper}) {
                piece.cantusPlace = place;
                const SpeciesProblem problem =
                    SpeciesProblemOf(piece, DefaultSwitches(Rulebook::Textbook));
                EXPECT_FALSE(SpeciesCounter(problem).Lines().IsZero())
                    << sample.command << " species " << species
                    << (place == CantusPlace::Upper ? " below" : " above");
            }
        }
    }
}

}  // namespace
}  // namespace discant
