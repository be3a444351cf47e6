// Model lines: each first-species soprano drawn exactly in proportion to its style weight, a
// proof of none kept, and over Fux's cantus firmi lines of the first, fourth and fifth species
// whose figures lie within his own.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/line_figures.h"
#include "engine/model_draw.h"
#include "engine/soprano_count.h"
#include "engine/species/species_line_figures.h"
#include "engine/species/species_model_draw.h"
#include "engine/species/species_piece.h"
#include "model/key_mode.h"
#include "storage/samples.h"
#include "tests/support/chi_square.h"
#include "tests/support/fux_examples.h"

namespace discant {
namespace {

using Soprano = std::vector<std::int16_t>;

SearchProblem Textbook(std::initializer_list<int> cantus, bool below = false) {
    SearchProblem problem;
    for (int pitch : cantus)
        problem.cantus[static_cast<std::size_t>(++problem.length)] =
            static_cast<std::int16_t>(pitch);
    problem.keyNumber = static_cast<std::int16_t>(*cantus.begin() % 12);
    problem.keyModeNumber = kModal;
    problem.rules = DefaultSwitches(Rulebook::Textbook);
    problem.rulebook = Rulebook::Textbook;
    problem.below = below;
    return problem;
}

// Every soprano the rules allow, note by note through the counter's states.
void EverySoprano(LineCounter& counter, const LineCounter::State& state, int length, Soprano& line,
                  std::vector<Soprano>& all) {
    if (state.b > length) {
        all.push_back(line);
        return;
    }
    for (int x = RND_MIN; x < RND_MAX; ++x) {
        const auto next = counter.Follow(state, x);
        if (!next) continue;
        line.push_back(static_cast<std::int16_t>(x));
        EverySoprano(counter, *next, length, line, all);
        line.pop_back();
    }
}

std::vector<Soprano> EverySoprano(const SearchProblem& problem) {
    LineCounter counter(problem);
    std::vector<Soprano> all;
    Soprano line;
    EverySoprano(counter, LineCounter::Start(), problem.length, line, all);
    return all;
}

Soprano Drawn(const SearchOutcome& outcome) {
    return {outcome.soprano.begin() + 1, outcome.soprano.begin() + 1 + outcome.filled};
}

// The model draws against a sample drawn straight from the weights of the enumerated lines; the
// uniform draws against the same sample show that the test tells the two apart.
TEST(ModelDraw, DrawsEachSopranoInProportionToItsWeight) {
    const struct {
        const char* what;
        SearchProblem problem;
    } cases[] = {
        {"above", Textbook({62, 65, 67, 65, 64, 62})},
        {"below", Textbook({62, 65, 64, 65, 64, 62}, true)},
    };
    for (const auto& c : cases) {
        const std::vector<Soprano> lines = EverySoprano(c.problem);
        ASSERT_GT(lines.size(), 20u) << c.what;
        ModelLineDrawer drawer(c.problem);
        std::vector<double> weights;
        for (const Soprano& line : lines) weights.push_back(drawer.WeightOf(line));
        double sum = 0;
        for (double w : weights) sum += w;
        EXPECT_NEAR(drawer.TotalWeight() / sum, 1.0, 1e-12) << c.what;
        EXPECT_GT(*std::ranges::max_element(weights), 20 * *std::ranges::min_element(weights))
            << c.what << ": weights that differ enough to test";

        constexpr int kRuns = 6000;
        RandomSource random(17);
        LineCounter uniform(c.problem);
        std::mt19937 pick(5);
        std::discrete_distribution<std::size_t> byWeight(weights.begin(), weights.end());
        std::map<Soprano, int> model, even, expected;
        for (int run = 0; run < kRuns; ++run) {
            const SearchOutcome drawn = drawer.Draw(random);
            ASSERT_TRUE(drawn.complete) << c.what;
            ++model[Drawn(drawn)];
            ++even[Drawn(uniform.Draw(random))];
            ++expected[lines[byWeight(pick)]];
        }
        EXPECT_EQ(model.size() - std::ranges::count_if(
                                     lines, [&](const Soprano& l) { return model.contains(l); }),
                  0u)
            << c.what << ": a drawn soprano the rules refuse";
        const auto fit = testing::ChiSquareHomogeneity(model, expected);
        EXPECT_FALSE(fit.Rejects())
            << c.what << ": chi2 " << fit.statistic << " on " << fit.degreesOfFreedom << " df";
        EXPECT_TRUE(testing::ChiSquareHomogeneity(even, expected).Rejects()) << c.what;
    }
}

// The cantus leaps into its final: no cadence closes it, whatever the weighting.
TEST(ModelDraw, NoSopranoStaysAProof) {
    const SearchProblem problem = Textbook({62, 65, 64, 69, 62});
    ASSERT_EQ(CountSopranos(problem), LineCount{0});
    ModelLineDrawer drawer(problem);
    EXPECT_EQ(drawer.TotalWeight(), 0.0);
    RandomSource random(3);
    const SearchOutcome drawn = drawer.Draw(random);
    EXPECT_FALSE(drawn.complete);
    EXPECT_EQ(drawn.filled, LineCounter(problem).Reach());
}

struct DrawFigures {
    double medianLeapShare = 0;
    int overThreeLeaps = 0, overThreeSame = 0, threeSame = 0, outsideFifthToTenth = 0;
    int medianRange = 0;
};

DrawFigures FiguresOfDraws(const SearchProblem& problem, LineDraw draw) {
    constexpr int kDraws = 200;
    RandomSource random(1);
    LineCounter counter(problem);
    ModelLineDrawer model(problem);
    DrawFigures figures;
    std::vector<double> shares;
    std::vector<int> ranges;
    for (int i = 0; i < kDraws; ++i) {
        const SearchOutcome drawn =
            draw == LineDraw::Model ? model.Draw(random) : counter.Draw(random);
        EXPECT_TRUE(drawn.complete);
        const Soprano soprano = Drawn(drawn);
        const std::vector<int> line(soprano.begin(), soprano.end());
        const LineFigures f = FiguresOf(line);
        shares.push_back(f.LeapShare());
        ranges.push_back(f.range);
        figures.overThreeLeaps += f.longestLeapRun > 3;
        figures.overThreeSame += f.longestRepeatRun > 3;
        figures.threeSame += f.longestRepeatRun == 3;
        figures.outsideFifthToTenth += f.range < 7 || f.range > 16;
    }
    std::ranges::sort(shares);
    std::ranges::sort(ranges);
    figures.medianLeapShare = shares[kDraws / 2];
    figures.medianRange = ranges[kDraws / 2];
    return figures;
}

// Fux's lines: about a third of the moves leaps, at most three leaps and three equal notes in a
// row, a range of a fifth to a tenth. The model's draws on his cantus firmi keep to the same, and
// sing a note three times in a row less often than uniform draws do.
TEST(ModelDraw, FuxsCantusFirmiGetLinesWithinHisFigures) {
    for (const char* id : {"Dor1", "Mix2"}) {
        Piece piece;
        SetSampleCantus(piece, FindSample(id)->records);
        const SearchProblem problem =
            TypedCantusProblem(piece, DefaultSwitches(Rulebook::Textbook), Rulebook::Textbook);
        const DrawFigures model = FiguresOfDraws(problem, LineDraw::Model);
        EXPECT_GE(model.medianLeapShare, 0.25) << id;
        EXPECT_LE(model.medianLeapShare, 0.40) << id;
        EXPECT_EQ(model.overThreeLeaps, 0) << id;
        EXPECT_EQ(model.overThreeSame, 0) << id;
        EXPECT_GE(model.medianRange, 7) << id;
        EXPECT_LE(model.medianRange, 16) << id;
        EXPECT_LE(model.outsideFifthToTenth, 200 / 10) << id;
        EXPECT_LT(model.threeSame, FiguresOfDraws(problem, LineDraw::Uniform).threeSame) << id;
    }
}

// The figures the later species' statistics read, counted by hand on Fux's own lines: the
// notes as sung (a tie is one note, an eighth pair two), ties, breaks of the syncopation, and the
// values of the florid notes.
TEST(ModelDraw, FiguresOfFuxsLaterSpeciesLines) {
    const struct {
        const char* figure;
        int notes, leaps, range, ties, breaks, quarters, halves, eighthPairs;
    } cases[] = {
        {"73", 12, 4, 10, 8, 1, 0, 0, 0},
        {"74", 11, 3, 15, 9, 0, 0, 0, 0},
        {"82", 25, 8, 15, 6, 0, 15, 1, 1},
        {"83", 26, 7, 10, 6, 0, 14, 1, 2},
    };
    for (const auto& c : cases) {
        for (const testing::FuxExample& example : testing::FuxExamples()) {
            if (example.figure != c.figure) continue;
            const auto line = LineOfPiece(example.piece);
            ASSERT_TRUE(std::holds_alternative<SpeciesLine>(line)) << c.figure;
            const SpeciesLineFigures f =
                FiguresOfSpeciesLine(example.piece.species, std::get<SpeciesLine>(line));
            EXPECT_EQ(f.sung.moves + 1, c.notes) << c.figure;
            EXPECT_EQ(f.sung.leaps, c.leaps) << c.figure;
            EXPECT_EQ(f.sung.range, c.range) << c.figure;
            EXPECT_EQ(f.ties, c.ties) << c.figure;
            EXPECT_EQ(f.breaks, c.breaks) << c.figure;
            EXPECT_EQ(f.quarters, c.quarters) << c.figure;
            EXPECT_EQ(f.halves, c.halves) << c.figure;
            EXPECT_EQ(f.eighthPairs, c.eighthPairs) << c.figure;
        }
    }
}

// Lines drawn on Fux's cantus, 100 with a fixed seed, and their figures.
DrawnLinesFigures FiguresOfSpeciesDraws(const SpeciesProblem& problem, LineDraw draw) {
    RandomSource random(1);
    SpeciesCounter counter(problem);
    SpeciesModelDrawer model(problem);
    std::vector<SpeciesLine> lines;
    for (int i = 0; i < 100; ++i) {
        const SpeciesDraw drawn =
            draw == LineDraw::Model ? model.Draw(random) : counter.Draw(random);
        EXPECT_TRUE(drawn.complete);
        lines.push_back(drawn.line);
    }
    return FiguresOfLines(problem.species, lines);
}

// Fux's later-species lines over his Dorian cantus (figures 73, 74, 82, 83): about a third of
// the moves leaps, a range within a tenth; in fourth species every bar but one or none tied over
// the barline; in fifth, quarters for the most part, a tie in most bars, a half or two and a pair
// of eighths or two. Model draws on two of his cantus firmi keep to the same, where uniform
// draws leap half the time and, in fifth species, run through quarters and hardly tie.
TEST(ModelDraw, LaterSpeciesLinesOnFuxsCantusFirmiKeepToHisFigures) {
    for (const char* id : {"Dor1", "Aeo2"}) {
        Piece piece;
        SetSampleCantus(piece, FindSample(id)->records);
        const SearchProblem cantus =
            TypedCantusProblem(piece, DefaultSwitches(Rulebook::Textbook), Rulebook::Textbook);
        const int bars = cantus.length;
        for (int species : {4, 5}) {
            SCOPED_TRACE(std::string(id) + ", species " + std::to_string(species));
            const SpeciesProblem problem{cantus, species};
            const DrawnLinesFigures model = FiguresOfSpeciesDraws(problem, LineDraw::Model);
            const DrawnLinesFigures uniform = FiguresOfSpeciesDraws(problem, LineDraw::Uniform);
            EXPECT_GE(model.leapShare, 0.2);
            EXPECT_LE(model.leapShare, 0.4);
            EXPECT_LT(model.leapShare, uniform.leapShare);
            EXPECT_GE(model.range, 7);
            EXPECT_LE(model.range, 15);
            EXPECT_LE(model.overTenth, 100 / 10);
            EXPECT_LE(model.overThreeLeaps, 100 / 10);
            if (species == 4) {
                EXPECT_GE(model.ties, bars - 4);  // of the bars - 2 downbeats a tie can take
                EXPECT_LE(model.breaks, 1);
                EXPECT_GT(model.ties, uniform.ties);
            } else {
                EXPECT_GE(model.ties, 3);
                EXPECT_GE(model.quarters, bars);  // Fux: 15 and 14 in eleven bars
                EXPECT_LE(model.quarters, 2 * bars);
                EXPECT_GE(model.halves, 1);
                EXPECT_LE(model.halves, 4);
                EXPECT_GE(model.eighthPairs, 1);
                EXPECT_LE(model.eighthPairs, 2);
                EXPECT_GT(model.ties, uniform.ties);
            }
        }
    }
}

}  // namespace
}  // namespace discant
