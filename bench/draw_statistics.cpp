// The shape of model and uniform draws beside Fux's own lines: 200 lines drawn each way on each
// of Fux's cantus firmi under the Textbook defaults, in any species, and the figures a teacher
// judges a line by (engine/line_figures.h, engine/species/species_line_figures.h) beside those of
// Fux's Dorian example of the species (tests/data/fux_dorian.txt). A developer's measurement for
// tuning the style's factors (engine/line_style.h), not a student's command: it prints a table
// and takes, at most, the sample ids to draw on, a seed, "--below" and the species. The figures
// of the later species are of the notes as sung: a tie or a note held on is one note, an eighth
// pair two, the opening rest none.
//
//   discant_draw_statistics [--below] [--species 1-5] [--seed N] [Dor1 Phy1 ...]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/model_draw.h"
#include "engine/species/species_line_figures.h"
#include "engine/species/species_model_draw.h"
#include "engine/species/species_piece.h"
#include "model/key_mode.h"
#include "storage/samples.h"
#include "tests/support/fux_examples.h"

namespace discant {
namespace {

constexpr int kDraws = 200;

int Percent(int part, int whole) {
    return whole == 0 ? 0 : (200 * part + whole) / (2 * whole);
}

void PrintHeading(int species) {
    std::printf("%-6s %-8s %5s %7s %9s %9s %9s %5s %5s %5s %9s", "cantus", "draw", "lines", "leaps",
                ">3 leaps", "3 same", "climax2", "range", "med", "max", "<5/>10");
    if (species == 4) std::printf(" %5s %7s %9s", "ties", "breaks", "w/breaks");
    if (species == 5) std::printf(" %5s %5s %5s %5s %6s", "ties", "q", "h", "long", "8ths");
    std::printf("\n");
}

void Print(int species, std::string_view cantus, std::string_view draw,
           const DrawnLinesFigures& s) {
    std::printf("%-6s %-8s %5d %6.0f%% %8d%% %8d%% %8d%% %5d %5.1f %5d %8d%%",
                std::string(cantus).c_str(), std::string(draw).c_str(), s.lines, 100 * s.leapShare,
                Percent(s.overThreeLeaps, s.lines), Percent(s.threeRepeats, s.lines),
                Percent(s.climaxAgain, s.lines), s.minRange, s.range, s.maxRange,
                Percent(s.outsideFifthToTenth, s.lines));
    if (species == 4)
        std::printf(" %5.1f %7.1f %8d%%", s.ties, s.breaks, Percent(s.withBreaks, s.lines));
    if (species == 5)
        std::printf(" %5.1f %5.1f %5.1f %5.1f %6.1f", s.ties, s.quarters, s.halves, s.longer,
                    s.eighthPairs);
    std::printf("\n");
}

SearchProblem ProblemOfSample(const SampleCantus& sample, bool below) {
    Piece piece;
    SetSampleCantus(piece, sample.records);
    piece.mode = kModal;
    if (below) piece.cantusPlace = CantusPlace::Upper;
    return TypedCantusProblem(piece, DefaultSwitches(Rulebook::Textbook), Rulebook::Textbook);
}

// Second- to fifth-species draws, slot by slot.
std::vector<SpeciesLine> SpeciesDraws(const SearchProblem& cantus, int species, LineDraw draw,
                                      unsigned seed) {
    const SpeciesProblem problem{cantus, species};
    RandomSource random(seed);
    SpeciesCounter counter(problem);
    SpeciesModelDrawer model(problem);
    std::vector<SpeciesLine> lines;
    for (int i = 0; i < kDraws; ++i) {
        const SpeciesDraw found =
            draw == LineDraw::Model ? model.Draw(random) : counter.Draw(random);
        if (!found.complete) break;
        lines.push_back(found.line);
    }
    return lines;
}

// The draws as a solve makes them (engine/search.h), the counting done once for all of them.
std::vector<SpeciesLine> Draws(const SearchProblem& problem, LineDraw draw, unsigned seed) {
    RandomSource random(seed);
    LineCounter counter(problem);
    ModelLineDrawer model(problem);
    std::vector<SpeciesLine> lines;
    for (int i = 0; i < kDraws; ++i) {
        const SearchOutcome found =
            draw == LineDraw::Model ? model.Draw(random) : counter.Draw(random);
        if (!found.complete) break;
        lines.emplace_back(found.soprano.begin() + 1, found.soprano.begin() + 1 + found.filled);
    }
    return lines;
}

// Fux's Dorian line of the species on the same side of the cantus, as the search writes it.
std::vector<SpeciesLine> FuxsLines(int species, bool below, std::string& figures) {
    std::vector<SpeciesLine> lines;
    for (const testing::FuxExample& example : testing::FuxExamples()) {
        const Piece& piece = example.piece;
        if (piece.species != species || (piece.cantusPlace == CantusPlace::Upper) != below)
            continue;
        if (species == 1) {
            SpeciesLine line;
            for (const Note& note : piece.Counterpoint()) line.push_back(note.pitch);
            lines.push_back(line);
        } else {
            const auto read = LineOfPiece(piece);
            if (const auto* line = std::get_if<SpeciesLine>(&read)) lines.push_back(*line);
        }
        figures += (figures.empty() ? "" : "+") + example.figure;
    }
    return lines;
}

}  // namespace
}  // namespace discant

int main(int argc, char** argv) {
    using namespace discant;
    bool below = false;
    unsigned seed = 1;
    int species = 1;
    std::vector<std::string> ids;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--below") {
            below = true;
        } else if (arg == "--species" && i + 1 < argc) {
            species = std::atoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (FindSample(arg) != nullptr) {
            ids.push_back(arg);
        } else {
            std::fprintf(stderr, "discant_draw_statistics: no sample '%s'\n", arg.c_str());
            return 2;
        }
    }
    if (species < 1 || species > 5) {
        std::fprintf(stderr, "discant_draw_statistics: species 1 to 5, not %d\n", species);
        return 2;
    }
    // Fux's cantus firmi in the six modes, as the sample library holds them.
    if (ids.empty()) ids = {"Dor1", "Phy1", "Lyd1", "Mix2", "Aeo2", "Ion1"};
    std::printf("%d draws a cantus, species %d %s it, Textbook defaults, seed %u\n", kDraws,
                species, below ? "below" : "above", seed);
    PrintHeading(species);
    for (const std::string& id : ids) {
        const SearchProblem problem = ProblemOfSample(*FindSample(id), below);
        for (const LineDrawInfo& info : kLineDraws)
            Print(species, id, info.name,
                  FiguresOfLines(species, species == 1
                                              ? Draws(problem, info.draw, seed)
                                              : SpeciesDraws(problem, species, info.draw, seed)));
    }
    std::string figures;
    const std::vector<SpeciesLine> fux = FuxsLines(species, below, figures);
    Print(species, "Fux", "fig " + figures, FiguresOfLines(species, fux));
    return 0;
}
