// The counterpoint below the cantus and the church modes by name, under the Textbook rules:
// Fux's own line below his cantus passes, the faults a teacher marks in a lower voice are found
// at their bar, every sample cantus that ends by step has lines below in its own mode, and the
// search below stays exact and uniform.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/candidates.h"
#include "engine/line_count.h"
#include "engine/mode_spelling.h"
#include "engine/random_source.h"
#include "engine/search.h"
#include "engine/soprano_check.h"
#include "engine/soprano_count.h"
#include "model/key_mode.h"
#include "storage/samples.h"
#include "tests/support/chi_square.h"
#include "tests/support/fux_examples.h"
#include "tests/support/literal_search.h"
#include "tests/support/problems.h"
#include "view/score_view.h"

namespace discant {
namespace {

using Line = std::vector<std::int16_t>;

constexpr std::initializer_list<int> kFuxCantus = {62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 62};
// Fux's first-species counterpoint below his Dorian cantus.
const Line kFuxBelow = {50, 50, 57, 53, 52, 50, 53, 60, 62, 61, 62};

SearchProblem Below(std::initializer_list<int> cantus, int mode = kModal) {
    SearchProblem problem = testing::CantusProblem(cantus, mode);
    problem.rulebook = Rulebook::Textbook;
    problem.rules = DefaultSwitches(Rulebook::Textbook);
    problem.below = true;
    return problem;
}

std::vector<int> FaultBars(const SearchProblem& problem, const Line& line) {
    std::vector<int> bars;
    for (const Violation& v : CheckWrittenSoprano(problem, line).violations)
        bars.push_back(v.position);
    return bars;
}

Line Drawn(const SearchOutcome& outcome, int length) {
    return {outcome.soprano.begin() + 1, outcome.soprano.begin() + 1 + length};
}

TEST(CounterpointBelow, FuxsLinesBelowHisCantusPass) {
    for (const testing::FuxExample& example : testing::FuxExamples()) {
        const Piece& piece = example.piece;
        if (piece.species != 1 || !piece.CounterpointBelow()) continue;
        SCOPED_TRACE(example.figure);
        const SearchProblem problem =
            ProblemOf(piece, DefaultSwitches(Rulebook::Textbook), Rulebook::Textbook);
        ASSERT_TRUE(problem.below);
        Line line;
        for (const Note& note : piece.Counterpoint()) line.push_back(note.pitch);
        EXPECT_EQ(FaultBars(problem, line), std::vector<int>{});
    }
    EXPECT_EQ(FaultBars(Below(kFuxCantus, kDorian), kFuxBelow), std::vector<int>{});
}

// Each fault, written into Fux's own line, is marked at its bar.
TEST(CounterpointBelow, TheFaultsOfALowerVoiceAreMarkedAtTheirBar) {
    struct Case {
        const char* what;
        int bar;
        int pitch;
        std::vector<int> marked;  // any of these bars
    };
    const Case cases[] = {
        {"a fifth below at the start changes the mode", 1, 55, {1}},
        {"a fifth below at the end", 11, 55, {11}},
        {"a fourth below is a dissonance", 3, 59, {3}},
        {"parallel fifths, G3 under D4 to C4 under G4", 4, 55, {4, 5}},
        {"the cadence without the leading tone", 10, 60, {10, 11}},
        {"the counterpoint above the cantus", 9, 67, {9}},
    };
    const SearchProblem problem = Below(kFuxCantus, kDorian);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Line line = kFuxBelow;
        line[static_cast<std::size_t>(c.bar - 1)] = static_cast<std::int16_t>(c.pitch);
        if (c.bar == 4) line[4] = 60;  // and on to C4 under G4
        const std::vector<int> bars = FaultBars(problem, line);
        EXPECT_TRUE(std::ranges::any_of(c.marked, [&](int bar) {
            return std::ranges::count(bars, bar) > 0;
        })) << ::testing::PrintToString(bars);
    }
}

// Every sample cantus in a church mode that ends by step has lines below it in that mode; the
// line drawn passes its own check.
TEST(CounterpointBelow, EverySampleThatEndsByStepHasLinesBelowInItsMode) {
    RandomSource random(17);
    int tried = 0;
    for (const SampleCantus& sample : SampleLibrary()) {
        SCOPED_TRACE(sample.command);
        const std::optional<std::int16_t> mode = ParseKeyMode(sample.mode);
        ASSERT_TRUE(mode.has_value());
        SearchProblem problem = Below({}, *mode);
        for (int b = 1; b <= sample.Length(); ++b)
            problem.cantus[static_cast<std::size_t>(b)] = sample.records[b].pitch;
        problem.length = sample.Length();
        problem.keyNumber = static_cast<std::int16_t>(problem.cantus[1] % 12);
        const int last = problem.cantus[static_cast<std::size_t>(problem.length)];
        const int before = problem.cantus[static_cast<std::size_t>(problem.length - 1)];
        if (std::abs(last - before) > 2 || CantusOutsideMode(problem)) continue;
        ++tried;
        EXPECT_GT(CountSopranos(problem), 0);
        const SearchOutcome outcome = SearchSoprano(problem, random);
        ASSERT_TRUE(outcome.complete);
        EXPECT_TRUE(CheckWrittenSoprano(problem, Drawn(outcome, problem.length)).Valid());
    }
    EXPECT_GE(tried, 8);
}

// Below as above: the count is every line the rules accept one by one, and the search draws each
// with the same chance.
TEST(CounterpointBelow, CountsExactlyAndDrawsUniformly) {
    const SearchProblem problem = Below({62, 65, 64, 67, 65, 64, 62}, kDorian);
    std::vector<Line> all;
    std::array<std::int16_t, kPositions> s{};
    const auto enumerate = [&](auto&& self, int b) -> void {
        if (b > problem.length) {
            all.emplace_back(s.begin() + 1, s.begin() + 1 + problem.length);
            return;
        }
        for (int x = RND_MIN; x < RND_MAX; ++x) {
            if (!testing::LiteralAccepts(problem, s, b, x)) continue;
            s[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(x);
            self(self, b + 1);
        }
        s[static_cast<std::size_t>(b)] = 0;
    };
    enumerate(enumerate, 1);
    ASSERT_GE(all.size(), 20u);
    EXPECT_TRUE(CountSopranos(problem) == static_cast<LineCount>(all.size()));

    RandomSource random(2027), pick(4);
    std::map<Line, int> drawn, uniform;
    const int draws = 40 * static_cast<int>(all.size());
    for (int i = 0; i < draws; ++i) {
        drawn[Drawn(SearchSoprano(problem, random), problem.length)] += 1;
        uniform[all[static_cast<std::size_t>(pick.Next()) % all.size()]] += 1;
    }
    EXPECT_FALSE(testing::ChiSquareHomogeneity(drawn, uniform).Rejects());
}

// The church modes by name: the key text names the final and the signature, and a cantus with
// notes outside the mode gets a sentence instead of an empty search.
TEST(ChurchModes, NameTheFinalAndSignatureAndRefuseForeignNotes) {
    struct Case {
        std::int16_t mode;
        int finalPitch;
        Spelling spelling;
        const char* text;
    };
    const Case cases[] = {
        {kDorian, 62, {'D', 0}, "D Dorian"},
        {kDorian, 67, {'G', 0}, "G Dorian, 1 flat"},
        {kPhrygian, 64, {'E', 0}, "E Phrygian"},
        {kMixolydian, 62, {'D', 0}, "D Mixolydian, 1 sharp"},
        {kAeolian, 62, {'D', 0}, "D Aeolian, 1 flat"},
        {kLydian, 65, {'F', 0}, "F Lydian"},
        {kIonian, 65, {'F', 0}, "F Ionian, 1 flat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Piece piece;
        piece.mode = c.mode;
        piece.voices[kCantusVoice].push_back(WholeNote(1, c.finalPitch, c.spelling));
        piece.lengthOfPiece = 1;
        piece.playHead = 2;
        EXPECT_EQ(KeyText(piece), c.text);
    }
    EXPECT_EQ(ParseKeyMode("mixolydian"), kMixolydian);
    EXPECT_EQ(ParseKeyMode("Locrian"), std::nullopt);

    EXPECT_EQ(CantusOutsideMode(Below(kFuxCantus, kDorian)), std::nullopt);
    const std::optional<std::string> foreign =
        CantusOutsideMode(Below({62, 65, 63, 62}, kDorian));  // E flat in D Dorian
    ASSERT_TRUE(foreign.has_value());
    EXPECT_NE(foreign->find("bar 3"), std::string::npos) << *foreign;
    EXPECT_NE(foreign->find("Dorian"), std::string::npos) << *foreign;
}

}  // namespace
}  // namespace discant
