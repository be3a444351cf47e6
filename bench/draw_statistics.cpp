// The shape of model and uniform first-species draws beside Fux's own lines: 200 sopranos drawn
// each way on each of Fux's cantus firmi under the Textbook defaults, and the figures a teacher
// judges a line by (engine/line_figures.h). A developer's measurement for tuning the style's
// factors (engine/line_style.h), not a student's command: it prints a table and takes, at most,
// the sample ids to draw on, a seed, "--below" and the species (2 and 3 for the same figures of
// their lines, the opening rest left out).
//
//   discant_draw_statistics [--below] [--species 1|2|3] [--seed N] [Dor1 Phy1 ...]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_figures.h"
#include "engine/model_draw.h"
#include "engine/species/species_model_draw.h"
#include "model/key_mode.h"
#include "storage/samples.h"

namespace discant {
namespace {

constexpr int kDraws = 200;

// Fux's own first-species counterpoints over his Dorian cantus (Gradus, figures 5 and 6).
constexpr int kFuxAbove[] = {69, 69, 67, 69, 71, 72, 72, 71, 74, 73, 74};
constexpr int kFuxBelow[] = {50, 50, 57, 53, 52, 50, 53, 60, 62, 61, 62};

struct Summary {
    int lines = 0;
    double medianLeapShare = 0;
    int overThreeLeaps = 0, threeRepeats = 0, climaxAgain = 0;
    int minRange = 0, medianRange = 0, maxRange = 0, outsideFifthToTenth = 0;
};

Summary Summarise(const std::vector<std::vector<int>>& lines) {
    Summary s;
    s.lines = static_cast<int>(lines.size());
    if (lines.empty()) return s;
    std::vector<double> shares;
    std::vector<int> ranges;
    for (const std::vector<int>& line : lines) {
        const LineFigures f = FiguresOf(line);
        shares.push_back(f.LeapShare());
        ranges.push_back(f.range);
        s.overThreeLeaps += f.longestLeapRun > 3;
        s.threeRepeats += f.longestRepeatRun >= 3;
        s.climaxAgain += f.climaxTimes > 1;
        s.outsideFifthToTenth += f.range < 7 || f.range > 16;
    }
    std::ranges::sort(shares);
    std::ranges::sort(ranges);
    const std::size_t mid = shares.size() / 2;
    s.medianLeapShare =
        shares.size() % 2 ? shares[mid] : (shares[mid - 1] + shares[mid]) / 2;  // as Fux's two
    s.minRange = ranges.front();
    s.medianRange = ranges[mid];
    s.maxRange = ranges.back();
    return s;
}

int Percent(int part, int whole) {
    return whole == 0 ? 0 : (200 * part + whole) / (2 * whole);
}

void Print(std::string_view cantus, std::string_view draw, const Summary& s) {
    std::printf("%-6s %-8s %5d %6.0f%% %8d%% %8d%% %8d%% %5d %5d %5d %8d%%\n",
                std::string(cantus).c_str(), std::string(draw).c_str(), s.lines,
                100 * s.medianLeapShare, Percent(s.overThreeLeaps, s.lines),
                Percent(s.threeRepeats, s.lines), Percent(s.climaxAgain, s.lines), s.minRange,
                s.medianRange, s.maxRange, Percent(s.outsideFifthToTenth, s.lines));
}

SearchProblem ProblemOfSample(const SampleCantus& sample, bool below) {
    Piece piece;
    SetSampleCantus(piece, sample.records);
    piece.mode = kModal;
    if (below) piece.cantusPlace = CantusPlace::Upper;
    return TypedCantusProblem(piece, DefaultSwitches(Rulebook::Textbook), Rulebook::Textbook);
}

// Second- or third-species draws, the opening rest left out of the line's figures.
std::vector<std::vector<int>> SpeciesDraws(const SearchProblem& cantus, int species, LineDraw draw,
                                           unsigned seed) {
    const SpeciesProblem problem{cantus, species};
    RandomSource random(seed);
    SpeciesCounter counter(problem);
    SpeciesModelDrawer model(problem);
    std::vector<std::vector<int>> lines;
    for (int i = 0; i < kDraws; ++i) {
        SpeciesDraw found = draw == LineDraw::Model ? model.Draw(random) : counter.Draw(random);
        if (!found.complete) break;
        std::erase(found.line, kRestSlot);
        lines.push_back(found.line);
    }
    return lines;
}

// The draws as a solve makes them (engine/search.h), the counting done once for all of them.
std::vector<std::vector<int>> Draws(const SearchProblem& problem, LineDraw draw, unsigned seed) {
    RandomSource random(seed);
    LineCounter counter(problem);
    ModelLineDrawer model(problem);
    std::vector<std::vector<int>> lines;
    for (int i = 0; i < kDraws; ++i) {
        const SearchOutcome found =
            draw == LineDraw::Model ? model.Draw(random) : counter.Draw(random);
        if (!found.complete) break;
        lines.emplace_back(found.soprano.begin() + 1, found.soprano.begin() + 1 + found.filled);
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
    // Fux's cantus firmi in the six modes, as the sample library holds them.
    if (ids.empty()) ids = {"Dor1", "Phy1", "Lyd1", "Mix2", "Aeo2", "Ion1"};
    std::printf("%d draws a cantus, species %d %s it, Textbook defaults, seed %u\n", kDraws,
                species, below ? "below" : "above", seed);
    std::printf("%-6s %-8s %5s %7s %9s %9s %9s %5s %5s %5s %9s\n", "cantus", "draw", "lines",
                "leaps", ">3 leaps", "3 same", "climax2", "range", "med", "max", "<5/>10");
    for (const std::string& id : ids) {
        const SearchProblem problem = ProblemOfSample(*FindSample(id), below);
        for (const LineDrawInfo& info : kLineDraws)
            Print(id, info.name,
                  Summarise(species == 1 ? Draws(problem, info.draw, seed)
                                         : SpeciesDraws(problem, species, info.draw, seed)));
    }
    const std::vector<std::vector<int>> fux = {{std::begin(kFuxAbove), std::end(kFuxAbove)},
                                               {std::begin(kFuxBelow), std::end(kFuxBelow)}};
    Print("Fux", "fig 5+6", Summarise(fux));
    return 0;
}
