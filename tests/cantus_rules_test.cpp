// The cantus firmus judged by its own rules, and spelling carried from the written notes into
// the judgement.

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "engine/cantus_rules.h"
#include "engine/mode_spelling.h"
#include "engine/violation_words.h"
#include "engine/violations.h"
#include "model/spelling.h"

namespace discant {
namespace {

// Notes by name, "D4 F4 Bb3": the letters are the line's own.
std::pair<std::vector<std::int16_t>, SearchProblem> Line(const std::string& names,
                                                         int mode = kModal) {
    SearchProblem problem;
    problem.keyModeNumber = static_cast<std::int16_t>(mode);
    problem.rulebook = Rulebook::Textbook;
    std::vector<std::int16_t> notes;
    std::istringstream words(names);
    for (std::string word; words >> word;) {
        const Spelling spelling{word[0], static_cast<std::int8_t>(word[1] == '#'   ? 1
                                                                  : word[1] == 'b' ? -1
                                                                                   : 0)};
        const int octave = word.back() - '0';
        const int pitch = 12 * (octave + 1) + LetterPitchClass(spelling.letter) + spelling.alter;
        notes.push_back(static_cast<std::int16_t>(pitch));
        TakeWrittenSpelling(problem, pitch, spelling);
    }
    // A problem holds at most 15 bars: a longer line lends it its last ones, and so its final.
    const std::size_t from = notes.size() > kPositions - 1 ? notes.size() - (kPositions - 1) : 0;
    for (std::size_t i = from; i < notes.size(); ++i)
        problem.cantus[static_cast<std::size_t>(++problem.length)] = notes[i];
    problem.keyNumber = static_cast<std::int16_t>(PitchClass(notes.front()));
    return {notes, problem};
}

// Fux's cantus firmi in the six modes pass; each fault is marked at the bar that shows it.
TEST(CantusRules, FuxsCantusFirmiPassAndEachFaultIsMarkedAtItsBar) {
    struct Case {
        const char* line;
        std::vector<std::pair<int, std::string_view>> faults;  // bar and rule
    };
    const Case cases[] = {
        {"D4 F4 E4 D4 G4 F4 A4 G4 F4 E4 D4", {}},
        {"E4 C4 D4 C4 A3 A4 G4 E4 F4 E4", {}},
        {"F4 G4 A4 F4 D4 E4 F4 C5 A4 F4 G4 F4", {}},
        {"G3 C4 B3 G3 C4 E4 D4 G4 E4 C4 D4 B3 A3 G3", {}},
        {"A3 C4 B3 D4 C4 E4 F4 E4 D4 C4 B3 A3", {}},
        {"C4 E4 F4 G4 E4 A4 G4 E4 F4 E4 D4 C4", {}},
        {"C4 F4 E4 D4", {{1, "cantusOnTheFinal"}}},
        {"E4 D4 G4 F4 C4 D4 E4 A3 E4", {{9, "cantusEndsByStep"}}},
        {"D4 E4 F4 G4 A4 B4 C5 D5 E5 F5 G5 F5 E5 D5 C5 D5", {{11, "cantusRange"}}},
        {"D4 F4 A4 G4 A4 F4 E4 D4", {{5, "cantusClimax"}}},
        {"D4 E4 E4 F4 E4 D4", {{3, "cantusRepeats"}}},
        {"D4 G#4 A4 F4 E4 D4", {{2, "cantusLeaps"}}},
        {"D4 C5 B4 A4 G4 F4 E4 D4", {{2, "cantusLeaps"}}},
        {"D4 G4 C5 B4 A4 G4 F4 E4 D4", {{3, "cantusOutlines"}}},
        {"D4 F4 E4 D4 B3 C4 D4 E4 F4 E4 D4",
         {{5, "cantusOutlines"}, {9, "cantusClimax"}, {9, "cantusOutlines"}}},
        {"D4 E4 F4 G4 A4 B4 C5 D5 C5 B4 A4 G4 F4 E4 F4 E4 D4", {{17, "cantusLength"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto [notes, problem] = Line(c.line);
        std::vector<std::pair<int, std::string_view>> found;
        for (const CantusFault& fault : CheckCantusLine(problem, notes))
            found.emplace_back(fault.position, fault.id);
        EXPECT_EQ(found, c.faults);
    }
}

// A fault says what is wrong, in notes and intervals, then the rule as a rule.
TEST(CantusRules, SayWhatIsWrongThenTheRule) {
    struct Case {
        const char* line;
        const char* sentence;
    };
    const Case cases[] = {
        {"E4 D4 G4 F4 C4 D4 E4 A3 E4",
         "Bar 9: the cantus ends by a leap, A3 to E4; a cantus firmus ends by step on the final"},
        {"D4 F4 E4 D4 B3 C4 D4 E4 D4",
         "Bar 5: the cantus outlines a diminished fifth between its turns, F4 and B3; "},
        {"D4 G#4 A4 F4 E4 D4", "Bar 2: the cantus leaps an augmented fourth, D4 to G#4;"},
        {"D4 Ab4 A4 F4 E4 D4", "Bar 2: the cantus leaps a diminished fifth, D4 to Ab4;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto [notes, problem] = Line(c.line);
        const std::vector<CantusFault> faults = CheckCantusLine(problem, notes);
        ASSERT_FALSE(faults.empty());
        EXPECT_TRUE(CantusFaultSentence(faults.front()).starts_with(c.sentence))
            << CantusFaultSentence(faults.front());
    }
}

// The letters the notes are written with name and judge the intervals: D flat over E is a
// diminished seventh, a dissonance, where C sharp would be a major sixth.
TEST(WrittenSpelling, NamesAndJudgesIntervalsByTheWrittenLetters) {
    auto [cantus, problem] = Line("E4 D4");
    problem.rules = DefaultSwitches(Rulebook::Textbook);
    const std::vector<std::int16_t> soprano{73, 74};
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "D flat" : "C sharp");
        SearchProblem written = problem;
        if (flat) TakeWrittenSpelling(written, 73, {'D', -1});
        EXPECT_EQ(IntervalWords(IntervalBetween(SpellingOf(written), 64, 73)),
                  flat ? "diminished seventh" : "major sixth");
        const std::vector<Violation> violations = CheckSoprano(written, soprano);
        ASSERT_FALSE(violations.empty());
        EXPECT_EQ(ViolationSentence(written, soprano, violations.front())
                      .starts_with(flat ? "Bar 1: Db5 over E4 is a diminished seventh"
                                        : "Bar 1: C#5 over E4 is a major sixth"),
                  true)
            << ViolationSentence(written, soprano, violations.front());
    }
    // The first note of a pitch class speaks for it; a spelling of another pitch says nothing.
    SearchProblem twice = problem;
    TakeWrittenSpelling(twice, 70, {'B', -1});
    TakeWrittenSpelling(twice, 58, {'A', 1});
    TakeWrittenSpelling(twice, 61, {'E', -1});
    EXPECT_EQ(SpelledName(SpellingOf(twice), 58), "Bb3");
    EXPECT_EQ(SpelledName(SpellingOf(twice), 61), "C#4");
}

}  // namespace
}  // namespace discant
