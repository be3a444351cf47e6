// A whole `discant-cli solve` process against the smallest process there is, /bin/true: what a
// script that calls discant-cli once per exercise pays. Run both side by side and compare.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "spawned_process.h"

extern char** environ;

namespace {

void RunToEnd(benchmark::State& state, std::vector<const char*> argv) {
    discant::bench::TimeProcess(state, const_cast<char* const*>(argv.data()), environ);
}

void BM_TrueProcess(benchmark::State& state) {
    RunToEnd(state, {"/bin/true", nullptr});
}
BENCHMARK(BM_TrueProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolveProcess(benchmark::State& state) {
    RunToEnd(state, {DISCANT_CLI_PATH, "solve", "--sample", "Ion3", "--seed", "1", nullptr});
}
BENCHMARK(BM_SolveProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The trivial run the species solve is held against: the program starts, answers and ends.
void BM_VersionProcess(benchmark::State& state) {
    RunToEnd(state, {DISCANT_CLI_PATH, "--version", nullptr});
}
BENCHMARK(BM_VersionProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A third-species line over the longest sample, counted exactly and drawn.
void BM_ThirdSpeciesSolveProcess(benchmark::State& state) {
    RunToEnd(state, {DISCANT_CLI_PATH, "solve", "--sample", "Dor2", "--species", "3", "--rulebook",
                     "textbook", "--mode", "dorian", "--seed", "1", nullptr});
}
BENCHMARK(BM_ThirdSpeciesSolveProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The syncopated line over the same sample.
void BM_FourthSpeciesSolveProcess(benchmark::State& state) {
    RunToEnd(state, {DISCANT_CLI_PATH, "solve", "--sample", "Dor2", "--species", "4", "--rulebook",
                     "textbook", "--mode", "dorian", "--seed", "1", nullptr});
}
BENCHMARK(BM_FourthSpeciesSolveProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The florid line over the same sample.
void BM_FifthSpeciesSolveProcess(benchmark::State& state) {
    RunToEnd(state, {DISCANT_CLI_PATH, "solve", "--sample", "Dor2", "--species", "5", "--rulebook",
                     "textbook", "--mode", "dorian", "--seed", "1", nullptr});
}
BENCHMARK(BM_FifthSpeciesSolveProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
