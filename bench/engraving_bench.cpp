// Speed of engraving a piece: the window draws an engraved score anew, whole, on every change, so
// laying out Fux's florid example, and sixty quarter notes against fifteen whole notes in one
// system or in a page's systems, must stay far under a frame (16 ms).

#include <benchmark/benchmark.h>

#include "tests/support/fux_figures.h"
#include "view/engraving.h"

namespace discant {
namespace {

Piece SixtyQuarters() {
    Piece piece = testing::FuxPiece(testing::FuxFigureNumbered(5));
    const int cantus = piece.lengthOfPiece;
    const char* quarters[] = {"D5", "A4", "B4", "C#5"};
    VoiceNotes& counterpoint = piece.voices[kCounterpointVoice];
    counterpoint.clear();
    for (int bar = 0; bar < cantus; ++bar)
        for (int q = 0; q < 4; ++q)
            counterpoint.push_back(testing::NamedNote(quarters[q], bar * 8 + q * 2, 2));
    piece.species = 3;
    return piece;
}

void BM_Engrave(benchmark::State& state, const Piece& piece, bool systems) {
    EngraveOptions options;
    options.breakSystems = systems;
    options.width = systems ? 495 : 740;
    for (auto _ : state) benchmark::DoNotOptimize(Engrave(piece, options));
}

const Piece kFlorid = testing::FuxPiece(testing::FuxFigureNumbered(82));
const Piece kQuarters = SixtyQuarters();

BENCHMARK_CAPTURE(BM_Engrave, florid_one_system, kFlorid, false);
BENCHMARK_CAPTURE(BM_Engrave, quarters_one_system, kQuarters, false);
BENCHMARK_CAPTURE(BM_Engrave, quarters_on_a_page, kQuarters, true);

}  // namespace
}  // namespace discant

BENCHMARK_MAIN();
