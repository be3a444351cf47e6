// Speed of the second to the fifth species on a 15-bar cantus: a solve (the count that makes draws
// even, then a draw), a count, a hint and a check of a half-written line, and the explanation
// that counts again for every switch and mode. Each reports the states its passes met per slot.

#include <benchmark/benchmark.h>

#include "engine/species/species_piece.h"
#include "engine/species/species_tutor.h"
#include "model/key_mode.h"
#include "storage/samples.h"

namespace discant {
namespace {

// A Dorian cantus of fifteen bars, as a student might write one, ending by step.
SpeciesProblem FifteenBars(int species, bool below) {
    Piece piece;
    constexpr int kCantus[] = {62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 67, 65, 64, 64, 62};
    int bar = 1;
    // WholeNote gets an empty spelling here, and the next loop fills it in from the pitch; bar
    // runs from 1 to 15.
    for (int pitch : kCantus) piece.voices[kCantusVoice].push_back(WholeNote(bar++, pitch, {}));
    for (Note& note : piece.voices[kCantusVoice]) note.spelling = SharpSpelling(note.pitch);
    piece.lengthOfPiece = 15;
    // The play head stands one bar past the last note, so the fifteen bars before it count as
    // written.
    piece.playHead = 16;
    piece.mode = kDorian;
    piece.species = static_cast<std::int8_t>(species);
    // The flag speaks of the counterpoint and the field of the cantus, hence the reversal: a line
    // below means that the cantus is the upper voice.
    piece.cantusPlace = below ? CantusPlace::Upper : CantusPlace::Lower;
    return SpeciesProblemOf(piece, DefaultSwitches(Rulebook::Textbook));
}

// Draws a whole line and keeps its first half, rounded down, so 9 entries leave 4. A prefix of a
// drawn line can be continued, which gives the hint something to find. The fixed seed makes it the
// same line on each run.
SpeciesLine HalfWritten(const SpeciesProblem& problem) {
    RandomSource random(3);
    SpeciesLine line = SpeciesCounter(problem).Draw(random).line;
    line.resize(line.size() / 2);
    return line;
}

// Called after the timed loop, with a counter of its own, so gathering the figures costs the
// benchmark no measured time. Lines() comes before StatesMet() so that the figure covers a full
// count.
void StatesPerSlot(benchmark::State& state, const SpeciesProblem& problem) {
    SpeciesCounter counter(problem);
    benchmark::DoNotOptimize(counter.Lines());
    // The cast comes before the division, so fractions survive: 700 states over 56 slots give
    // 12.5, not 12.
    state.counters["statesPerSlot"] =
        static_cast<double>(counter.StatesMet()) / counter.Judge().Layout().Count();
    // A benchmark counter holds a double, so the number of lines is reported as an approximation.
    state.counters["lines"] = counter.Lines().Approximate();
}

void Solve(benchmark::State& state, const SpeciesProblem& problem) {
    RandomSource random(1);
    // A new counter is built in each pass, so each one pays for the count as well as the draw. The
    // generator is kept across passes, so the draws differ.
    for (auto _ : state) benchmark::DoNotOptimize(SpeciesCounter(problem).Draw(random));
    StatesPerSlot(state, problem);
}

void BM_Solve(benchmark::State& state, int species, bool below) {
    Solve(state, FifteenBars(species, below));
}

// Under the Strict set the melodic rules 30-38 read the line too, and the search remembers what
// they read of it: the range, the turns, the leaps.
void BM_StrictSolve(benchmark::State& state, int species) {
    SpeciesProblem problem = FifteenBars(species, false);
    // Only the switches change; the cantus, mode and rulebook stay those of FifteenBars, so the
    // time can be set against BM_Solve of the same species above the cantus.
    problem.cantus.rules = *StrictSwitches(Rulebook::Textbook);
    Solve(state, problem);
}

void BM_Count(benchmark::State& state, int species, bool below) {
    const SpeciesProblem problem = FifteenBars(species, below);
    // The counter is made inside the loop, since one kept from an earlier pass could answer from
    // work already done.
    for (auto _ : state) benchmark::DoNotOptimize(SpeciesCounter(problem).Lines());
    StatesPerSlot(state, problem);
}

void BM_Hint(benchmark::State& state, int species, bool below) {
    const SpeciesProblem problem = FifteenBars(species, below);
    // The line is drawn and cut before the loop, so only the hint is timed, on the same input in
    // each pass.
    const SpeciesLine line = HalfWritten(problem);
    for (auto _ : state) benchmark::DoNotOptimize(SpeciesHintFor(problem, line));
}

void BM_Check(benchmark::State& state, int species, bool below) {
    const SpeciesProblem problem = FifteenBars(species, below);
    RandomSource random(3);
    // The line checked is the whole one drawn, not the half that BM_Hint uses, so the check goes
    // through every slot.
    const SpeciesLine line = SpeciesCounter(problem).Draw(random).line;
    for (auto _ : state) benchmark::DoNotOptimize(CheckSpeciesLine(problem, line));
}

void BM_Explain(benchmark::State& state, int species, bool below) {
    const SpeciesProblem problem = FifteenBars(species, below);
    for (auto _ : state) benchmark::DoNotOptimize(ExplainSpecies(problem));
}

// "None", proven: the cantus above, its last step turned into a leap.
void BM_ProveNone(benchmark::State& state) {
    SpeciesProblem problem = FifteenBars(3, false);
    // Index 14 is the fifteenth bar. The close 64 to 62, a step of two semitones, becomes 64 to
    // 69, a leap of five. The other bars stay as they were, so the work compares with BM_Count for
    // the third species above.
    problem.cantus.cantus[14] = 69;
    for (auto _ : state) benchmark::DoNotOptimize(SpeciesCounter(problem).Lines());
    StatesPerSlot(state, problem);
}

// The arguments after the name go to the function: this one runs BM_Solve(state, 3, false) and is
// listed as BM_Solve/third_above. The unit changes how times are printed, not how they are
// measured.
BENCHMARK_CAPTURE(BM_Solve, third_above, 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, third_below, 3, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, second_above, 2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Count, third_above, 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Count, third_below, 3, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hint, third_above, 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Check, third_above, 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Explain, third_above, 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Explain, third_below, 3, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProveNone)->Unit(benchmark::kMillisecond);
// The fourth and the fifth species repeat the third's set of cases, so the species can be compared
// row by row.
BENCHMARK_CAPTURE(BM_Solve, fourth_above, 4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, fourth_below, 4, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Count, fourth_above, 4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Count, fourth_below, 4, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hint, fourth_above, 4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Check, fourth_above, 4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Explain, fourth_above, 4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Explain, fourth_below, 4, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, fifth_above, 5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, fifth_below, 5, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Count, fifth_above, 5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Count, fifth_below, 5, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hint, fifth_above, 5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Check, fifth_above, 5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Explain, fifth_above, 5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Explain, fifth_below, 5, true)->Unit(benchmark::kMillisecond);
// There is no place argument, as BM_StrictSolve puts the line above the cantus in each case.
BENCHMARK_CAPTURE(BM_StrictSolve, second_above, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StrictSolve, third_above, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StrictSolve, fourth_above, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StrictSolve, fifth_above, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace discant

BENCHMARK_MAIN();
