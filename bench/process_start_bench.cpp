// A whole `discant-cli solve` process against the smallest process there is, /bin/true: what a
// script that calls discant-cli once per exercise pays. Run both side by side and compare.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

void RunToEnd(benchmark::State& state, std::vector<const char*> argv) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &quiet, nullptr, const_cast<char**>(argv.data()),
                        environ) != 0) {
            state.SkipWithError("cannot start");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("did not succeed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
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

}  // namespace
