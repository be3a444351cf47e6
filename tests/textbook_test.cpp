/*
 * Tests the Textbook rulebook from two sides: written-out lines whose faults are known, and random
 * problems on which separate parts of the engine must agree. Textbook() builds a problem,
 * CheckSoprano judges a finished line, and Broken and Flags turn its answer into "bar:identifier"
 * strings to compare. For random problems the reference is LiteralAccepts, asked note by note,
 * against which the masks, the counter and the search are held, partly through the full
 * enumeration in AllSopranos. Position arrays start at 1 while the vectors given to CheckSoprano
 * start at 0, so copying between them shifts by one. Seeds are fixed, so that a failing trial can
 * be repeated.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/line_count.h"
#include "engine/mode_spelling.h"
#include "engine/search.h"
#include "engine/solve.h"
#include "engine/violation_words.h"
#include "engine/violations.h"
#include "storage/samples.h"
#include "tests/support/fux_examples.h"
#include "tests/support/literal_search.h"
#include "tests/support/piece.h"
#include "tests/support/problems.h"

namespace discant {
namespace {

// The rulebook and its switches are replaced together, because the switches are indexed by rule
// numbers of one rulebook. The default set leaves some rules off; a test that needs those must set
// them itself.
SearchProblem Textbook(std::initializer_list<int> cantus, int mode = kModal) {
    SearchProblem problem = testing::CantusProblem(cantus, mode);
    problem.rulebook = Rulebook::Textbook;
    problem.rules = DefaultSwitches(Rulebook::Textbook);
    return problem;
}

// The number is the bar the violation is marked at, which for some rules lies before the note that
// broke it. The order is the one CheckSoprano reports in.
std::vector<std::string> Broken(const SearchProblem& problem, std::vector<std::int16_t> soprano) {
    std::vector<std::string> ids;
    for (const Violation& v : CheckSoprano(problem, soprano))
        ids.push_back(std::to_string(v.position) + ":" + std::string(v.id));
    return ids;
}

// A line and the rule it breaks, "bar:identifier".
struct FaultCase {
    const char* what;
    SearchProblem problem;
    // One pitch for each cantus note, with bar 1 at index 0.
    std::vector<std::int16_t> soprano;
    std::string broken;
};

// True when the expected fault is among those found; further faults in the same line do not
// matter. The problem is passed apart from the case so that the same line can be judged under
// other switches than the case's own.
bool Flags(const SearchProblem& problem, const FaultCase& c) {
    const auto broken = Broken(problem, c.soprano);
    return std::find(broken.begin(), broken.end(), c.broken) != broken.end();
}

// Fux's own first-species model over his Dorian cantus: minor thirds, a neighbour note, repeated
// notes and the cadence D-C#-D that the Classic rules refuse.
TEST(Textbook, FuxsDorianSolutionBreaksNoRule) {
    const SearchProblem dorian = Textbook({62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 62});
    EXPECT_EQ(Broken(dorian, {69, 69, 67, 69, 71, 72, 72, 71, 74, 73, 74}),
              std::vector<std::string>{});
    // The copy keeps cantus and mode, so the two verdicts differ through the rulebook and its
    // switches alone.
    SearchProblem classic = dorian;
    classic.rulebook = Rulebook::Classic;
    classic.rules = DefaultRuleSwitches();
    // It is enough that some Classic rule objects; which one is left open.
    EXPECT_FALSE(Broken(classic, {69, 69, 67, 69, 71, 72, 72, 71, 74, 73, 74}).empty());
}

// The faults that the Classic rules let through, each caught by its own Textbook rule.
TEST(Textbook, FlagsWhatEveryTextbookCallsAMistake) {
    // The bar is where the fault is complete. In the first case 62 over 43 and 64 over 45 are both
    // 19 semitones, and the second of them, bar 3, is marked. C sharp over F is 8 semitones, as
    // many as a minor sixth, so that case fails unless the rule goes by spelling. The four leaps
    // 57-60-64-60-57 are exactly half of eight moves, so the limit on their share stays silent and
    // the run of four alone breaks the rule at bar 5.
    const FaultCase cases[] = {
        {"parallel twelfths, G2/D4 to A2/E4",
         Textbook({48, 43, 45, 47, 48}),
         {60, 62, 64, 62, 60},
         "3:tbNoParallelPerfect"},
        {"parallel fifths",
         Textbook({50, 52, 53, 52, 50}),
         {57, 59, 60, 61, 62},
         "2:tbNoParallelPerfect"},
        {"hidden octave", Textbook({50, 53, 52, 50}), {57, 65, 61, 62}, "2:tbNoHiddenPerfect"},
        {"C# over F in minor, an augmented fifth",
         Textbook({62, 65, 64, 62}, kMinor),
         {69, 73, 73, 74},
         "2:tbConsonancesOnly"},
        {"a leap down a major sixth",
         Textbook({50, 53, 55, 53, 52, 50}),
         {62, 69, 60, 65, 61, 62},
         "3:tbOnlyRisingMinorSixth"},
        {"beginning on a major third",
         Textbook({62, 65, 64, 62}),
         {66, 69, 73, 74},
         "1:tbBeginPerfect"},
        {"ending on a major third",
         Textbook({62, 65, 64, 62}),
         {69, 69, 67, 66},
         "4:tbEndOnOctave"},
        {"a unison in the middle",
         Textbook({62, 65, 64, 62}),
         {69, 65, 73, 74},
         "2:tbNoMiddleUnison"},
        {"four parallel thirds",
         Textbook({62, 64, 65, 67, 69, 67, 65, 64, 62}),
         {69, 67, 69, 71, 72, 71, 69, 73, 74},
         "5:tbThreeParallelThirds"},
        {"a tritone leap F-B",
         Textbook({62, 65, 64, 62}),
         {69, 65, 71, 74},
         "3:tbNoAugmentedLeaps"},
        {"a leap of a sixth not turned back",
         Textbook({50, 53, 55, 53, 52, 50}),
         {57, 57, 65, 67, 61, 62},
         "4:tbRecoverLeaps"},
        {"a seventh",
         Textbook({50, 53, 55, 53, 52, 50}),
         {57, 57, 67, 65, 61, 62},
         "3:tbNoSevenths"},
        {"B flat away from F, marked at the B flat",
         Textbook({50, 53, 55, 53, 52, 50}),
         {57, 57, 58, 60, 61, 62},
         "3:tbFlatBesideF"},
        {"crossing below the cantus",
         Textbook({62, 65, 64, 62}),
         {69, 62, 73, 74},
         "2:tbNoCrossing"},
        {"the voices too far apart",
         Textbook({50, 53, 52, 50}),
         {57, 74, 73, 74},
         "2:tbWithinTwelfth"},
        {"a minor sixth at the cadence",
         Textbook({62, 65, 64, 62}),
         {69, 69, 72, 74},
         "3:tbCadence"},
        {"a chromatic note in Dorian",
         Textbook({62, 65, 64, 62}),
         {69, 68, 73, 74},
         "2:tbStayInMode"},
        {"one note four times in a row",
         Textbook({50, 53, 55, 53, 52, 50}),
         {57, 57, 57, 57, 61, 62},
         "4:tbNotFourInRow"},
        {"more than half of the moves leaps",
         Textbook({62, 65, 64, 62}),
         {69, 72, 76, 74},
         "3:tbLeapsInCheck"},
        {"four leaps in a row",
         Textbook({50, 52, 53, 55, 57, 55, 53, 52, 50}),
         {57, 60, 64, 60, 57, 59, 60, 61, 62},
         "5:tbLeapsInCheck"},
        {"the unraised seventh rising to the tonic in Minor",
         Textbook({57, 59, 60, 57}, kMinor),
         {64, 67, 69, 69},
         "3:tbMinorRaisedNotes"},
        {"the raised sixth of Minor falling",
         Textbook({57, 59, 57, 60, 59, 57}, kMinor),
         {64, 66, 64, 64, 68, 69},
         "3:tbMinorRaisedNotes"},
    };
    // EXPECT rather than ASSERT, so that one wrong case does not hide those after it; the message
    // lists what was found instead.
    for (const FaultCase& c : cases)
        EXPECT_TRUE(Flags(c.problem, c)) << c.what << ": expected " << c.broken << ", got "
                                         << ::testing::PrintToString(Broken(c.problem, c.soprano));
}

// Lines every textbook accepts, each once refused by a rule that now knows better.
TEST(Textbook, AcceptsTheLicencesOfTheTexts) {
    struct Case {
        const char* what;
        SearchProblem problem;
        std::vector<std::int16_t> soprano;
        std::string_view rule;  // the identifier that must not be reported
    };
    const Case cases[] = {
        {"una nota super la, A-Bb-A",
         Textbook({50, 53, 55, 53, 52, 50}),
         {57, 57, 58, 57, 61, 62},
         "tbFlatBesideF"},
        {"the raised sixth and seventh of Minor rising to the tonic in mid-line",
         Textbook({57, 55, 57, 59, 60, 59, 57}, kMinor),
         {64, 66, 68, 69, 67, 68, 69},
         "tbStayInMode"},
        {"the raised sixth and seventh of Minor rising to the tonic in mid-line",
         Textbook({57, 55, 57, 59, 60, 59, 57}, kMinor),
         {64, 66, 68, 69, 67, 68, 69},
         "tbMinorRaisedNotes"},
    };
    for (const Case& c : cases) {
        // Other violations are let pass here; the case speaks for its one rule.
        for (const Violation& v : CheckSoprano(c.problem, c.soprano))
            EXPECT_NE(v.id, c.rule) << c.what << " at bar " << v.position;
    }
}

// Fux's own first-species lines, above and below his Dorian cantus, break none of the defaults.
TEST(Textbook, DefaultsAcceptFuxsFirstSpecies) {
    int checked = 0;
    for (const testing::FuxExample& example : testing::FuxExamples()) {
        // The examples hold other species as well, which these note-against-note rules are not
        // asked about.
        if (example.piece.species != 1) continue;
        std::vector<std::int16_t> line;
        for (const Note& note : example.piece.Counterpoint()) line.push_back(note.pitch);
        const SearchProblem problem =
            ProblemOf(example.piece, DefaultSwitches(Rulebook::Textbook), Rulebook::Textbook);
        // Comparing with an empty vector, rather than asking for empty(), lets a failure show the
        // violations.
        EXPECT_EQ(CheckSoprano(problem, line), std::vector<Violation>{})
            << "figure " << example.figure;
        ++checked;
    }
    // Without this count the test would pass if no example of the first species were found.
    EXPECT_EQ(checked, 2);  // above and below
}

// What the Strict set adds: each line passes the defaults and breaks its rule under Strict, at
// the note named.
TEST(Textbook, StrictFlagsWhatTheDefaultsLetPass) {
    // Outlines are judged when a stretch ends. In 65-67-69-71-69 the rise from 65 to 71 is 6
    // semitones, but the turn is known only once the last 69 falls, so bar 5 is marked. In
    // 58-60-62-64 the final note closes the stretch, so bar 4 is. The range case reaches 77 - 60 =
    // 17 semitones, one more than a major tenth.
    const FaultCase cases[] = {
        {"two leaps up outlining a seventh, A4-D5-G5",
         Textbook({62, 65, 64, 62}),
         {69, 74, 79, 74},
         "3:tbLeapsOutlineConsonance"},
        {"two leaps up, the larger above, A4-C5-G5",
         Textbook({62, 65, 64, 62}),
         {69, 72, 79, 74},
         "3:tbLeapsOutlineConsonance"},
        {"a tritone outlined between turning points, F4 up to B4",
         Textbook({50, 52, 53, 55, 53}),
         {65, 67, 69, 71, 69},
         "5:tbNoTritoneOutline"},
        {"an augmented fourth into the final, Bb3-C4-D4-E4",
         Textbook({52, 50, 48, 52}),
         {58, 60, 62, 64},
         "4:tbNoTritoneOutline"},
        {"one note three times in a row",
         Textbook({62, 65, 64, 62}),
         {69, 69, 69, 74},
         "3:tbAtMostTwice"},
        {"a line swinging between two notes",
         Textbook({62, 65, 64, 62, 60, 62}),
         {69, 71, 69, 71, 72, 74},
         "4:tbNoSwinging"},
        {"a range beyond a tenth",
         Textbook({48, 52, 55, 57, 53}),
         {60, 64, 67, 72, 77},
         "5:tbWithinTenth"},
        {"a fifth to a twelfth in contrary motion",
         Textbook({62, 60, 62}),
         {69, 79, 74},
         "2:tbNoPerfectByContrary"},
        {"the climax sung again, marked where it returns",
         Textbook({62, 65, 64, 62, 60, 62}),
         {69, 72, 71, 72, 69, 67},
         "4:tbOneClimax"},
    };
    for (const FaultCase& c : cases) {
        // This half shows that the fault comes from the Strict set; a rule moved into the defaults
        // would fail here.
        EXPECT_FALSE(Flags(c.problem, c)) << c.what << ": the defaults flag it";
        SearchProblem strict = c.problem;
        strict.rules = *StrictSwitches(Rulebook::Textbook);
        EXPECT_TRUE(Flags(strict, c)) << c.what << ": expected " << c.broken << ", got "
                                      << ::testing::PrintToString(Broken(strict, c.soprano));
    }
}

// Rule 4 marks the flat itself and speaks of the mode's own notes: in G Dorian the flat is E
// flat, sung beside B flat.
TEST(Textbook, TheFlatRuleNamesTheModesOwnNotes) {
    const SearchProblem gDorian = Textbook({55, 58, 57, 55});
    const std::vector<std::int16_t> soprano = {62, 63, 65, 67};  // D4 Eb4 F4 G4
    const auto violations = CheckSoprano(gDorian, soprano);
    const auto flat = std::find_if(violations.begin(), violations.end(),
                                   [](const Violation& v) { return v.id == "tbFlatBesideF"; });
    // An ASSERT, because the lines below dereference the iterator and must not run when the rule
    // was not reported.
    ASSERT_NE(flat, violations.end());
    EXPECT_EQ(flat->position, 2);
    EXPECT_NE(flat->explanation.find("E flat is sung only next to B flat"), std::string::npos)
        << flat->explanation;
    // The sentence is built from the same violation, so its bar and its named notes have to agree
    // with the position and explanation checked above.
    const std::string sentence = ViolationSentence(gDorian, soprano, *flat);
    EXPECT_TRUE(sentence.starts_with("Bar 2: ")) << sentence;
    EXPECT_NE(sentence.find("; E flat may be sung only next to B flat, or as D-E flat-D"),
              std::string::npos)
        << sentence;
}

// The Classic search's soprano for Ion3 in Modal with seed 1 moves in parallel twelfths; the
// Classic check calls it valid, the Textbook check does not.
TEST(Textbook, CatchesTheParallelTwelfthsOfAClassicSolution) {
    Piece c;
    SetSampleCantus(c, FindSample("Ion3")->records);
    c.mode = kModal;
    RandomSource random(1);
    ASSERT_TRUE(
        testing::SolveTypedCantus(c, DefaultRuleSwitches(), Rulebook::Classic, false, random));
    std::vector<std::int16_t> soprano;
    for (const Note& note : c.Counterpoint()) soprano.push_back(note.pitch);
    // These two lines pin the draw for seed 1. Index 1 is bar 2: 62 over 43 and 64 over 45 are
    // both twelfths, 19 semitones. If the search comes to use its random numbers differently, the
    // test stops here, before the rulebooks are compared.
    ASSERT_EQ(soprano[1], 62);  // D4 over G2
    ASSERT_EQ(soprano[2], 64);  // E4 over A2
    EXPECT_TRUE(CheckSoprano(ProblemOf(c, DefaultRuleSwitches()), soprano).empty());
    // The same finished piece is judged again, with nothing but the rulebook and its switches
    // changed.
    const auto broken =
        Broken(ProblemOf(c, DefaultSwitches(Rulebook::Textbook), Rulebook::Textbook), soprano);
    EXPECT_NE(std::find(broken.begin(), broken.end(), "3:tbNoParallelPerfect"), broken.end());
}

// A random problem under the Textbook rules, most of them on.
SearchProblem RandomTextbookProblem(std::mt19937& gen, int maxLength) {
    // Length, mode and first cantus note come from the shared generator; the rest of the cantus
    // and the switches are made anew here.
    SearchProblem problem = testing::RandomProblem(gen, maxLength);
    problem.rulebook = Rulebook::Textbook;
    // A cantus that moves mostly by step, as a cantus does, so that sopranos exist.
    std::uniform_int_distribution<int> step(-2, 2);
    for (int p = 2; p <= problem.length; ++p) {
        problem.cantus[p] =
            static_cast<std::int16_t>(std::clamp(problem.cantus[p - 1] + step(gen), 40, 70));
    }
    // Clamped after the walk, which cannot widen a step: from 71 a move of -2 gives 69, and 71
    // itself then becomes 70.
    problem.cantus[1] = std::clamp<std::int16_t>(problem.cantus[1], 40, 70);
    // Taken after the clamp, so that the key is the pitch class of the first note as it now
    // stands; 62 gives 2.
    problem.keyNumber = static_cast<std::int16_t>(problem.cantus[1] % 12);
    std::bernoulli_distribution off(0.15);
    problem.rules = DefaultSwitches(Rulebook::Textbook);
    for (const RuleEntry& rule : RulesOf(Rulebook::Textbook)) {
        // The flip works both ways: about 15 in 100 default rules go off, and as large a share of
        // those off by default come on, so that both kinds are tried in mixed sets.
        if (off(gen)) problem.rules[static_cast<std::size_t>(rule.number)] ^= 1;
    }
    return problem;
}

// The masks agree with the rules asked one by one, under the Textbook rulebook too. The rules
// that remember the whole line are the counter's, not the masks', and stay off here.
TEST(Textbook, MasksAdmitExactlyWhatTheRulesAccept) {
    std::mt19937 gen(909);
    std::uniform_int_distribution<int> near(-5, 22);
    for (int trial = 0; trial < 150; ++trial) {
        SearchProblem problem = RandomTextbookProblem(gen, 15);
        for (const RuleEntry& rule : RulesOf(Rulebook::Textbook)) {
            if (rule.looks == RuleLooks::WholeLine)
                problem.rules[static_cast<std::size_t>(rule.number)] = 0;
        }
        const CandidateMasks masks(problem);
        for (int b = 1; b <= problem.length; ++b) {
            // The first note has no notes before it, so one context covers it; later positions are
            // tried after twelve random pairs.
            for (int context = 0; context < (b == 1 ? 1 : 12); ++context) {
                std::array<std::int16_t, kPositions> soprano{};
                // Near the cantus, where the rules have something to say.
                auto pick = [&](int at) {
                    // The upper bound is RND_MAX - 1 because candidates run from RND_MIN up to,
                    // but not including, RND_MAX.
                    return std::clamp(problem.cantus[at] + near(gen), RND_MIN, RND_MAX - 1);
                };
                // The earlier notes are picked without asking whether they obey the rules
                // themselves, so masks and rules must also agree after notes that could not stand
                // in a valid line.
                const int prev1 = b >= 2 ? pick(b - 1) : kNoNote;
                const int prev2 = b >= 3 ? pick(b - 2) : kNoNote;
                // The masks take the earlier notes as arguments while LiteralAccepts reads them
                // from the array, so both must be given the same ones.
                if (b >= 2) soprano[b - 1] = static_cast<std::int16_t>(prev1);
                if (b >= 3) soprano[b - 2] = static_cast<std::int16_t>(prev2);
                const CandidateMask admissible = masks.Admissible(b, prev1, prev2);
                for (int x = RND_MIN; x < RND_MAX; ++x) {
                    // Equality tests both directions: a mask that admits a forbidden note fails,
                    // and so does one that leaves out an allowed note.
                    ASSERT_EQ((admissible & CandidateBit(x)) != 0,
                              testing::LiteralAccepts(problem, soprano, b, x))
                        << "trial " << trial << " position " << b << " candidate " << x << " after "
                        << prev1 << ", " << prev2;
                }
            }
        }
    }
}

// Every soprano, by depth-first search with the rules asked one by one.
void Enumerate(const SearchProblem& problem, std::array<std::int16_t, kPositions>& s, int b,
               std::vector<std::array<std::int16_t, kPositions>>& out) {
    // Past the last position the line is complete and a copy is kept. The work grows with the
    // number of accepted prefixes, which is why the callers use short lines or strict rules.
    if (b > problem.length) {
        out.push_back(s);
        return;
    }
    for (int x = RND_MIN; x < RND_MAX; ++x) {
        if (!testing::LiteralAccepts(problem, s, b, x)) continue;
        s[b] = static_cast<std::int16_t>(x);
        Enumerate(problem, s, b + 1, out);
    }
    // Puts the array back as it was, so that no note of an abandoned branch stands after the
    // position being judged next.
    s[b] = 0;
}

// Index 0 and the positions after the last note stay 0 in each result, which matters when whole
// arrays are compared.
std::vector<std::array<std::int16_t, kPositions>> AllSopranos(const SearchProblem& problem) {
    std::vector<std::array<std::int16_t, kPositions>> out;
    std::array<std::int16_t, kPositions> s{};
    Enumerate(problem, s, 1, out);
    return out;
}

// The counter counts exactly the sopranos that obey the rules, the whole-line rules included.
TEST(Textbook, CountsEverySopranoThatObeysTheRules) {
    std::mt19937 gen(31);
    int withSopranos = 0;
    for (int trial = 0; trial < 40; ++trial) {
        SearchProblem problem = RandomTextbookProblem(gen, 6);
        if (trial % 2 == 0) problem.rules[5] = 1;  // the single climax, off by default
        // This replaces the random switches, so trials 1, 5, 9 and so on run the full Strict set,
        // the even ones add the single climax, and the rest keep their random mix.
        if (trial % 4 == 1) problem.rules = *StrictSwitches(Rulebook::Textbook);
        LineCounter counter(problem);
        const auto all = AllSopranos(problem);
        EXPECT_EQ(static_cast<std::size_t>(counter.Sopranos()), all.size()) << "trial " << trial;
        withSopranos += !all.empty();
    }
    // Guards against a run in which nearly all comparisons are of zero with zero.
    EXPECT_GE(withSopranos, 10);
    // The same counter counts the Classic rulebook's sopranos, for a tutor that counts them.
    for (int trial = 0; trial < 40; ++trial) {
        // At most three notes, since the enumeration visits each accepted line.
        const SearchProblem problem = testing::RandomProblem(gen, 3);
        EXPECT_EQ(static_cast<std::size_t>(LineCounter(problem).Sopranos()),
                  AllSopranos(problem).size())
            << "Classic trial " << trial;
    }
}

// Every soprano the search draws passes the check; without one, the counter proves there is none
// and the prefix shown passes the rules note by note.
TEST(Textbook, EverySopranoDrawnPassesTheCheck) {
    std::mt19937 gen(77);
    // The search has its own random source, so the problems drawn from gen stay the same however
    // many numbers the search uses.
    RandomSource random(5);
    int complete = 0;
    for (int trial = 0; trial < 400; ++trial) {
        SearchProblem problem = RandomTextbookProblem(gen, 15);
        if (trial % 3 == 0) problem.rules[5] = 1;
        // Comes after the climax switch and overrides it: trial 9 matches both conditions and runs
        // as Strict.
        if (trial % 5 == 4) problem.rules = *StrictSwitches(Rulebook::Textbook);
        const SearchOutcome outcome = SearchSoprano(problem, random);
        const bool exists = LineCounter(problem).Sopranos() > 0;
        // Holds in both directions: the search may neither miss an existing soprano nor claim a
        // complete one where the counter finds none.
        ASSERT_EQ(outcome.complete, exists) << "trial " << trial;
        if (outcome.complete) {
            ++complete;
            // Skips the unused index 0, so that position 1 becomes the first element.
            const std::vector<std::int16_t> s(outcome.soprano.begin() + 1,
                                              outcome.soprano.begin() + 1 + problem.length);
            ASSERT_EQ(CheckSoprano(problem, s), std::vector<Violation>{}) << "trial " << trial;
        } else {
            // An incomplete outcome is still shown to the user of the search, so its first
            // `filled` notes must each be acceptable after those before them.
            for (int b = 1; b <= outcome.filled; ++b)
                ASSERT_TRUE(
                    testing::LiteralAccepts(problem, outcome.soprano, b, outcome.soprano[b]))
                    << "trial " << trial << " position " << b;
        }
    }
    EXPECT_GE(complete, 100);
}

// Chi-square goodness of fit of draws against equal chances, at the 0.1 % level.
bool LooksUniform(const std::map<std::array<std::int16_t, kPositions>, int>& counts, int kinds,
                  int draws) {
    // Needs at least two kinds, because with one kind k below is 0 and is divided by.
    const double expected = static_cast<double>(draws) / kinds;
    // Sopranos that were not drawn are absent from the map, yet each adds (0 - expected)² /
    // expected, which is `expected` itself. With 40 expected, two missing sopranos add 80.
    double statistic = (kinds - static_cast<int>(counts.size())) * expected;
    for (const auto& [soprano, n] : counts) statistic += (n - expected) * (n - expected) / expected;
    const double k = kinds - 1;
    const double h = 2.0 / (9.0 * k);
    // The Wilson-Hilferty approximation of the chi-square quantile, with 3.0902 as the normal
    // quantile for 0.1 %. For 20 degrees of freedom it gives about 45.4.
    const double critical = k * std::pow(1.0 - h + 3.0902 * std::sqrt(h), 3.0);
    std::printf("chi2 %.1f on %.0f df (critical %.1f)\n", statistic, k, critical);
    return statistic <= critical;
}

// Under Textbook every soprano is equally likely, dead ends or not on the way to it.
TEST(Textbook, DrawsEverySopranoWithTheSameChance) {
    SearchProblem problem = Textbook({62, 65, 64, 67, 65, 64, 62});
    const auto all = AllSopranos(problem);
    // The lower bound keeps the test from being trivial; the upper one limits it to 40 * 400 =
    // 16000 searches.
    ASSERT_GE(all.size(), 20u);
    ASSERT_LE(all.size(), 400u);
    const int draws = 40 * static_cast<int>(all.size());
    RandomSource random(2026);
    std::map<std::array<std::int16_t, kPositions>, int> counts;
    for (int i = 0; i < draws; ++i) counts[SearchSoprano(problem, random).soprano] += 1;
    // Whole arrays are compared, so the search must leave index 0 and the places after the last
    // note at 0, as the enumeration does.
    for (const auto& [soprano, n] : counts)
        ASSERT_NE(std::find(all.begin(), all.end(), soprano), all.end());
    EXPECT_TRUE(LooksUniform(counts, static_cast<int>(all.size()), draws));
}

// Counts beyond 64 bits: every rule off over fifteen notes.
TEST(Textbook, CountsBeyondSixtyFourBits) {
    SearchProblem problem = Textbook({62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 62, 60, 62, 64, 62});
    // With all switches at zero nothing ties a note to the cantus or to its neighbours, so each of
    // the fifteen positions has kCandidates free choices and the count is their product.
    problem.rules = {};
    LineCount expected = 1;
    for (int p = 0; p < 15; ++p) expected *= kCandidates;
    EXPECT_TRUE(LineCounter(problem).Sopranos() == expected);
}

// The whole-line rules judged from the whole line, as a teacher reads it, against their memories,
// which forget what can no longer matter near the end of a line.
bool FourInARow(const std::vector<std::int16_t>& s) {
    for (std::size_t i = 3; i < s.size(); ++i)
        if (s[i] == s[i - 1] && s[i] == s[i - 2] && s[i] == s[i - 3]) return true;
    return false;
}
bool TooManyLeaps(const std::vector<std::int16_t>& s) {
    int leaps = 0, running = 0;
    bool fourRunning = false;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Three semitones or more make a leap; one or two are a step, and a repeated note ends a
        // run of leaps.
        const bool leap = std::abs(s[i] - s[i - 1]) >= 3;
        leaps += leap;
        running = leap ? running + 1 : 0;
        fourRunning = fourRunning || running >= 4;
    }
    // A line has one move fewer than notes. Four notes make three moves: one leap passes, as 2 > 3
    // is false, and two leaps break the rule, as 4 > 3.
    return fourRunning || 2 * leaps > static_cast<int>(s.size()) - 1;
}
// Cuts the line at its turning points and measures each stretch from `start` to the note before
// the turn. The line must not be empty, since its first note is read at once.
bool TritoneOutlined(const std::vector<std::int16_t>& s) {
    int start = s[0], direction = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const int step = (s[i] > s[i - 1]) - (s[i] < s[i - 1]);
        if (step != 0 && direction != 0 && step != direction) {
            if (std::abs(s[i - 1] - start) == 6) return true;
            start = s[i - 1];
        }
        // A repeated note leaves the direction as it was, so 65-69-69-71 is still one rising
        // stretch of 6 semitones.
        if (step != 0) direction = step;
    }
    // No turn closes the last stretch, so it is measured here.
    return std::abs(s.back() - start) == 6;
}

TEST(Textbook, WholeLineRulesJudgeAsTheWholeLine) {
    // Pairs a rule's number with the function that judges it from the finished line.
    const struct {
        int rule;
        bool (*breaks)(const std::vector<std::int16_t>&);
    } cases[] = {{33, FourInARow}, {35, TooManyLeaps}, {31, TritoneOutlined}};
    std::mt19937 gen(2027);
    std::uniform_int_distribution<int> move(-7, 7), length(2, 12);
    std::bernoulli_distribution repeat(0.3);
    for (const auto& c : cases) {
        int broken = 0;
        for (int trial = 0; trial < 3000; ++trial) {
            SearchProblem problem = Textbook({62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 62, 60});
            problem.length = length(gen);
            // The defaults let an outlined tritone pass, so the Strict set is needed for the last
            // case.
            problem.rules = *StrictSwitches(Rulebook::Textbook);
            std::vector<std::int16_t> s{72};
            // The extra repeats make four equal notes in a row common enough to test; plain random
            // moves would seldom give them.
            while (static_cast<int>(s.size()) < problem.length)
                s.push_back(static_cast<std::int16_t>(s.back() + (repeat(gen) ? 0 : move(gen))));
            bool flagged = false;
            // These wild lines break many rules at once, so violations of other rules are passed
            // over.
            for (const Violation& v : CheckSoprano(problem, s))
                flagged = flagged || v.rule == c.rule;
            ASSERT_EQ(flagged, c.breaks(s)) << "rule " << c.rule << ", trial " << trial;
            broken += flagged;
        }
        // The two bounds are a tenth and nine tenths of the 3000 trials, so that both verdicts are
        // well represented.
        EXPECT_GT(broken, 300) << "rule " << c.rule;
        EXPECT_LT(broken, 2700) << "rule " << c.rule;
    }
}

// A rule the count reads as a tally and the rest of its memory breaks each line at the same note
// as its memory step does, long lines and lines near their bound included.
TEST(Textbook, TalliesBreakWhereTheirMemoriesBreak) {
    SearchProblem problem = Textbook({62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 62, 60, 62, 64, 62});
    const ModeSpelling spelling = SpellingOf(problem);
    std::mt19937 gen(2028);
    std::uniform_int_distribution<int> step(-2, 2), leap(-8, 8), length(1, 15);
    std::bernoulli_distribution leaping(0.45);
    int tallies = 0;
    for (const RuleEntry& rule : RulesOf(Rulebook::Textbook)) {
        // Most of the comparison rests on this field: rules without a tally have a single reading
        // and nothing to compare.
        if (rule.tally == nullptr) continue;
        ++tallies;
        int broken = 0;
        for (int trial = 0; trial < 4000; ++trial) {
            problem.length = length(gen);
            std::vector<int> s{72};
            while (static_cast<int>(s.size()) < problem.length)
                s.push_back(s.back() + (leaping(gen) ? leap(gen) : step(gen)));
            // The first note each reading breaks at; 0 for none.
            int byMemory = 0, byTally = 0, memory = 0, rest = 0, tally = 0;
            for (int b = 1; b <= problem.length; ++b) {
                const int x = s[static_cast<std::size_t>(b - 1)];
                const int prev1 = b > 1 ? s[static_cast<std::size_t>(b - 2)] : kNoNote;
                const NoteFacts facts{problem, spelling, b, x, prev1, kNoNote};
                // The assignment sits behind the first test, so the memory stops advancing once it
                // is broken and kBroken is not handed back to the rule.
                if (byMemory == 0 && (memory = rule.memory(facts, memory)) == kBroken) byMemory = b;
                if (byTally == 0) {
                    tally += rule.tally->happens(facts) ? 1 : 0;
                    rest = rule.tally->rest(facts, rest);
                    // Breaks when the remaining memory breaks or the tally passes its bound.
                    // Reaching the bound is still allowed: with a bound of 3, the fourth event
                    // breaks the line.
                    if (rest == kBroken || tally > rule.tally->most(problem)) byTally = b;
                }
            }
            // The position is compared, not just the verdict, so a tally that notices the fault a
            // note late fails too.
            ASSERT_EQ(byTally, byMemory) << "rule " << rule.number << ", trial " << trial;
            broken += byMemory != 0;
        }
        EXPECT_GT(broken, 400) << "rule " << rule.number;
        EXPECT_LT(broken, 3600) << "rule " << rule.number;
    }
    // Keeps the test from passing with an empty loop if no rule carried a tally.
    EXPECT_GE(tallies, 1);
}

}  // namespace
}  // namespace discant
