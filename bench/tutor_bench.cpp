// Speed of the tutor's questions on a 15-note cantus: a check and a hint of a half-written
// soprano, the count, and the explanation that counts again for every rule switch and key mode;
// all four together must stay well under a millisecond so that checking as the student types
// never lags.

#include <benchmark/benchmark.h>

#include "engine/explain.h"
#include "engine/hint.h"
#include "engine/search.h"
#include "engine/soprano_check.h"
#include "engine/soprano_count.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

struct Case {
    const char* name;
    SearchProblem problem;
};

SearchProblem InTextbook(SearchProblem problem) {
    problem.rulebook = Rulebook::Textbook;
    problem.rules = DefaultSwitches(Rulebook::Textbook);
    return problem;
}

// A soprano written up to the middle: the first seven notes of one the search finds, when any.
std::vector<std::int16_t> HalfWritten(const SearchProblem& problem) {
    RandomSource random(3);
    const SearchOutcome found = SearchSoprano(problem, random);
    std::vector<std::int16_t> soprano(static_cast<std::size_t>(problem.length), kNoNote);
    for (int b = 1; b <= std::min(7, found.filled); ++b)
        soprano[static_cast<std::size_t>(b - 1)] = found.soprano[static_cast<std::size_t>(b)];
    return soprano;
}

void AllFour(benchmark::State& state, const SearchProblem& problem) {
    const std::vector<std::int16_t> soprano = HalfWritten(problem);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckWrittenSoprano(problem, soprano));
        benchmark::DoNotOptimize(HintFor(problem, soprano));
        benchmark::DoNotOptimize(CountSopranos(problem));
        benchmark::DoNotOptimize(Explain(problem));
    }
}

template <typename Query>
void One(benchmark::State& state, const SearchProblem& problem, Query query) {
    const std::vector<std::int16_t> soprano = HalfWritten(problem);
    for (auto _ : state) benchmark::DoNotOptimize(query(problem, soprano));
}

int Register() {
    const std::initializer_list<int> scale = {48, 50, 52, 53, 52, 50, 52, 53,
                                              55, 53, 52, 50, 52, 50, 48};
    const SearchProblem modal = testing::CantusProblem(scale, kModal);
    const SearchProblem major = testing::CantusProblem(scale, kMajor);
    const SearchProblem noSixth = testing::CantusProblem(scale, kModal, {kHRulesEndOn135});
    SearchProblem melodicOff = major;
    for (const RuleEntry& rule : RuleCatalogue())
        if (rule.family == RuleFamily::Melodic)
            melodicOff.rules[static_cast<std::size_t>(rule.number)] = 0;
    // Ends by a leap: no Textbook soprano can close it with a cadence.
    const SearchProblem endsByLeap = testing::CantusProblem(
        {50, 53, 52, 50, 55, 53, 57, 55, 53, 52, 50, 48, 50, 52, 57}, kModal);
    // The same cantus an octave higher, with the counterpoint above and below it.
    const std::initializer_list<int> higher = {60, 62, 64, 65, 64, 62, 64, 65,
                                               67, 65, 64, 62, 64, 62, 60};
    const SearchProblem higherAbove = InTextbook(testing::CantusProblem(higher, kModal));
    SearchProblem higherBelow = higherAbove;
    higherBelow.below = true;
    static const std::vector<Case> cases = {
        {"classic major", major},
        {"classic modal", modal},
        {"classic none (rule 6 off)", noSixth},
        {"classic melodic rules off", melodicOff},
        {"textbook modal", InTextbook(modal)},
        {"textbook major", InTextbook(major)},
        {"textbook none (ends by a leap)", InTextbook(endsByLeap)},
        {"textbook modal C4, above", higherAbove},
        {"textbook modal C4, below", higherBelow},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("/15 notes/") + c.name;
        const SearchProblem& p = c.problem;
        benchmark::RegisterBenchmark(("all four" + name).c_str(),
                                     [&p](benchmark::State& s) { AllFour(s, p); });
        benchmark::RegisterBenchmark(("check" + name).c_str(), [&p](benchmark::State& s) {
            One(s, p,
                [](const SearchProblem& q, const auto& w) { return CheckWrittenSoprano(q, w); });
        });
        benchmark::RegisterBenchmark(("hint" + name).c_str(), [&p](benchmark::State& s) {
            One(s, p, [](const SearchProblem& q, const auto& w) { return HintFor(q, w); });
        });
        benchmark::RegisterBenchmark(("count" + name).c_str(), [&p](benchmark::State& s) {
            One(s, p, [](const SearchProblem& q, const auto&) { return CountSopranos(q); });
        });
        benchmark::RegisterBenchmark(("explain" + name).c_str(), [&p](benchmark::State& s) {
            One(s, p, [](const SearchProblem& q, const auto&) { return Explain(q); });
        });
    }
    return 0;
}

const int registered = Register();

}  // namespace
}  // namespace discant

BENCHMARK_MAIN();
