// Speed of the soprano search: every sample, a 15-note cantus without a soprano, and the same
// cases through the literal backtracking search where it finishes.

#include <benchmark/benchmark.h>

#include "engine/search.h"
#include "engine/solve.h"
#include "storage/samples.h"
#include "tests/support/literal_search.h"
#include "tests/support/piece.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

// The first mode, from Major on, in which the sample has a soprano (Modal when none has).
SearchProblem SampleProblem(const SampleCantus& sample) {
    Piece c;
    // Only the sample's notes come from its records here; the key number and the mode are set
    // separately below, because ProblemOf reads both from the piece.
    SetSampleCantus(c, sample.records);
    // The key note is the pitch class of the first cantus note: a cantus starting on 62 gets 62 %
    // 12 = 2. It stays fixed while the loop tries the modes.
    c.keyNumber = static_cast<std::int16_t>(c.Cantus().front().pitch % 12);
    RandomSource random(1);
    // Counts through the mode numbers in order, so kMajor must be the lowest and kPenta the
    // highest. One generator serves all the attempts, and its fixed seed makes the chosen mode the
    // same on every run.
    for (std::int16_t mode = kMajor; mode <= kPenta; ++mode) {
        c.mode = mode;
        if (SearchSoprano(ProblemOf(c, DefaultRuleSwitches()), random).complete)
            return ProblemOf(c, DefaultRuleSwitches());
    }
    // The loop leaves the mode at kPenta when nothing was found, so it has to be set back by hand.
    c.mode = kModal;
    return ProblemOf(c, DefaultRuleSwitches());
}

// The rules in the last argument are the ones switched off. This is the case registered as "rule 6
// off", in which the search has to show that no soprano exists.
const SearchProblem kFifteenNoSixth = testing::CantusProblem(
    {48, 50, 52, 53, 52, 50, 52, 53, 55, 53, 52, 50, 52, 50, 48}, kModal, {kHRulesEndOn135});
const SearchProblem kFifteenNoScaleNoSixth =
    testing::CantusProblem({48, 50, 52, 53, 52, 50, 52, 53, 55, 53, 52, 50, 52, 50, 48}, kModal,
                           {kHRulesEndOn135, kMRulesNoChrom});
// The same kind of cantus cut to seven notes, short enough that the literal search is registered
// for it as well.
const SearchProblem kSevenNoSixth =
    testing::CantusProblem({48, 50, 52, 53, 52, 50, 48}, kModal, {kHRulesEndOn135});
const SearchProblem kSevenNoScaleNoSixth =
    testing::CantusProblem({48, 50, 52, 53, 52, 50, 48}, kModal, {kHRulesEndOn135, kMRulesNoChrom});

// The generator is made once, outside the timed loop: its seeding is not measured, and successive
// passes continue one random sequence instead of repeating the same draw. The fixed seed keeps
// runs comparable.
void Search(benchmark::State& state, const SearchProblem& problem) {
    RandomSource random(12345);
    for (auto _ : state) benchmark::DoNotOptimize(SearchSoprano(problem, random));
}

void Literal(benchmark::State& state, const SearchProblem& problem) {
    RandomSource random(12345);
    long long draws = 0;
    for (auto _ : state) {
        // The outcome is kept in a variable because its draws are read before it is handed to
        // DoNotOptimize, which stops the search from being optimised away.
        const auto outcome = testing::LiteralSearch(problem, random);
        draws += outcome.draws;
        benchmark::DoNotOptimize(outcome);
    }
    // kAvgIterations divides the total by the number of iterations: 600 draws over 3 passes are
    // reported as 200.
    state.counters["draws"] =
        benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
}

// A whole solve as the program runs it: model steps, search and the notes of the soprano.
void Solve(benchmark::State& state, const SampleCantus& sample, std::int16_t mode,
           Rulebook rulebook = Rulebook::Classic, bool strict = false) {
    Piece c;
    SetSampleCantus(c, sample.records);
    c.mode = mode;
    RandomSource random(12345);
    // StrictSwitches gives a result that may be dereferenced only when the rulebook has a strict
    // set; strict is passed here with Textbook alone.
    const RuleSwitchSet rules = strict ? *StrictSwitches(rulebook) : DefaultSwitches(rulebook);
    for (auto _ : state)
        benchmark::DoNotOptimize(testing::SolveTypedCantus(c, rules, rulebook, false, random));
}

// A 15-note cantus that ends by a leap: no Textbook soprano can close it with a cadence, and the
// count has to prove it over every state.
SearchProblem TextbookFifteenNoCadence() {
    // The last two pitches, 52 and 57, lie five semitones apart, which is the closing leap.
    SearchProblem problem =
        testing::CantusProblem({50, 53, 52, 50, 55, 53, 57, 55, 53, 52, 50, 48, 50, 52, 57});
    // The rulebook and its switches are replaced together, since a rule set belongs to one
    // rulebook.
    problem.rulebook = Rulebook::Textbook;
    problem.rules = DefaultSwitches(Rulebook::Textbook);
    return problem;
}

// Returns an int only so that a namespace constant can be initialised with it, which makes the
// registrations run before main.
int Register() {
    for (const SampleCantus& sample : SampleLibrary()) {
        // This already searches, up to once for each mode, but during registration, so no
        // benchmark's time includes it.
        const SearchProblem problem = SampleProblem(sample);
        const std::string name = std::string(sample.command) + "/" +
                                 std::string(KeyModeDisplayName(problem.keyModeNumber));
        // The problem is captured by value, because the benchmark runs long after this turn of the
        // loop has ended and the local is gone.
        benchmark::RegisterBenchmark(("search/" + name).c_str(),
                                     [problem](benchmark::State& s) { Search(s, problem); });
        benchmark::RegisterBenchmark(("literal/" + name).c_str(),
                                     [problem](benchmark::State& s) { Literal(s, problem); });
        // The sample is captured by reference, so the library's entries must live until the
        // benchmarks have run. The mode is copied, as it belongs to a local.
        benchmark::RegisterBenchmark(("solve/" + name).c_str(),
                                     [&sample, mode = problem.keyModeNumber](benchmark::State& s) {
                                         Solve(s, sample, mode);
                                     });
    }
    for (const SampleCantus& sample : SampleLibrary()) {
        benchmark::RegisterBenchmark(
            ("textbook/solve/" + std::string(sample.command) + "/Modal").c_str(),
            [&sample](benchmark::State& s) { Solve(s, sample, kModal, Rulebook::Textbook); });
        // Every melodic rule on: seven whole-line memories in the search's state.
        benchmark::RegisterBenchmark(
            ("textbook/strict/solve/" + std::string(sample.command) + "/Modal").c_str(),
            [&sample](benchmark::State& s) { Solve(s, sample, kModal, Rulebook::Textbook, true); });
    }
    // The problem is built as the argument of Search, before its timed loop starts.
    benchmark::RegisterBenchmark("textbook/none/15 notes, no cadence", [](benchmark::State& s) {
        Search(s, TextbookFifteenNoCadence());
    });
    benchmark::RegisterBenchmark("search/none/15 notes, rule 6 off",
                                 [](benchmark::State& s) { Search(s, kFifteenNoSixth); });
    benchmark::RegisterBenchmark("search/none/15 notes, rules 6 18 off",
                                 [](benchmark::State& s) { Search(s, kFifteenNoScaleNoSixth); });
    benchmark::RegisterBenchmark("search/none/7 notes, rule 6 off",
                                 [](benchmark::State& s) { Search(s, kSevenNoSixth); });
    benchmark::RegisterBenchmark("literal/none/7 notes, rule 6 off",
                                 [](benchmark::State& s) { Literal(s, kSevenNoSixth); });
    benchmark::RegisterBenchmark("search/none/7 notes, rules 6 18 off",
                                 [](benchmark::State& s) { Search(s, kSevenNoScaleNoSixth); });
    benchmark::RegisterBenchmark("literal/none/7 notes, rules 6 18 off", [](benchmark::State& s) {
        Literal(s, kSevenNoScaleNoSixth);
    })->Unit(benchmark::kMillisecond);
    return 0;
}

const int registered = Register();

}  // namespace
}  // namespace discant

BENCHMARK_MAIN();
