/*
 * Judges a cantus on its own by running every test in one table over it and turning what they find
 * into sentences. CheckCantus views the problem's notes as a span and hands them to
 * CheckCantusLine, which spells them in the problem's mode, appends each rule's wording to its
 * findings and sorts them by bar. The tests share no state and do not rely on one another. None is
 * shielded from a short line, so each must cope with an empty cantus itself.
 */
#include "engine/cantus_rules.h"

#include <algorithm>
#include <cstdlib>

#include "model/spelling.h"

namespace discant {

namespace {

constexpr int kMostNotes = 16;
constexpr int kWidestSpan = 10;  // a tenth, counted in letters

// Pitches count semitones, so a distance of 1 or 2 is a step and 3 or more a leap, however the
// notes are spelled. A repeated note is not a leap either.
bool IsLeap(int from, int to) {
    return std::abs(to - from) > 2;
}

// Gives 1 for rising, -1 for falling and 0 for a repeated note.
int Direction(int from, int to) {
    return (to > from) - (to < from);
}

// A melodic interval no voice sings: augmented or diminished, a seventh, or wider than an octave.
bool Dissonant(const SpelledInterval& interval) {
    return interval.quality == Quality::Augmented || interval.quality == Quality::Diminished ||
           interval.simple == 7 || interval.number > 8;
}

bool Tritone(const SpelledInterval& interval) {
    return (interval.simple == 4 && interval.quality == Quality::Augmented) ||
           (interval.simple == 5 && interval.quality == Quality::Diminished);
}

// Adding 60 to the pitch class gives a pitch from 60 to 71, whose octave is a single digit, so
// dropping one character leaves the bare letter name.
std::string FinalName(const CantusLine& line) {
    std::string name = SpelledName(line.spelling, line.spelling.finalPc + 60);
    name.resize(name.size() - 1);  // the octave
    return name;
}

// A cantus of one note off the final gets two findings, both at bar 1.
std::vector<CantusFinding> OnTheFinal(const CantusLine& line) {
    std::vector<CantusFinding> found;
    if (line.Bars() == 0) return found;
    const int last = line.Bars();
    if (PitchClass(line.Note(1)) != line.spelling.finalPc)
        found.push_back(
            {1, "the cantus begins on " + line.Name(1) + ", not on its final, " + FinalName(line)});
    if (PitchClass(line.Note(last)) != line.spelling.finalPc)
        found.push_back({last, "the cantus ends on " + line.Name(last) + ", not on its final, " +
                                   FinalName(line)});
    return found;
}

// A repeated last note passes here and is left to NoRepeatedNotes; whether the last note is the
// final is left to OnTheFinal.
std::vector<CantusFinding> EndsByStep(const CantusLine& line) {
    const int last = line.Bars();
    if (last < 2 || !IsLeap(line.Note(last - 1), line.Note(last))) return {};
    return {{last, "the cantus ends by a leap, " + line.Name(last - 1) + " to " + line.Name(last)}};
}

std::vector<CantusFinding> WithinATenth(const CantusLine& line) {
    // These are bars, not pitches, so that the message can name both notes. The strict comparisons
    // below keep the earliest bar of equal extremes.
    int low = 1, high = 1;
    for (int b = 2; b <= line.Bars(); ++b) {
        if (line.Note(b) < line.Note(low)) low = b;
        if (line.Note(b) > line.Note(high)) high = b;
        const SpelledInterval span = line.Between(low, high);
        // Returns at the first bar that stretches the line too far, so a wide cantus gets one
        // finding. A3 to C5 is a tenth and passes; A3 to D5 is an eleventh and fails.
        if (span.number > kWidestSpan)
            return {{b, "the cantus spans " + IntervalWithArticle(span) + ", " + line.Name(low) +
                            " to " + line.Name(high)}};
    }
    return {};
}

std::vector<CantusFinding> SingleClimax(const CantusLine& line) {
    std::vector<CantusFinding> found;
    // Without notes max_element returns the end iterator, which must not be dereferenced.
    if (line.Bars() == 0) return found;
    const int top = *std::max_element(line.notes.begin(), line.notes.end());
    bool reached = false;
    for (int b = 1; b <= line.Bars(); ++b) {
        if (line.Note(b) != top) continue;
        // The first arrival is the climax itself; with the top note in bars 4, 7 and 9, bars 7 and
        // 9 are reported.
        if (reached)
            found.push_back(
                {b, "the cantus reaches its highest note, " + line.Name(b) + ", again"});
        reached = true;
    }
    return found;
}

std::vector<CantusFinding> NoRepeatedNotes(const CantusLine& line) {
    std::vector<CantusFinding> found;
    for (int b = 2; b <= line.Bars(); ++b)
        if (line.Note(b) == line.Note(b - 1))
            found.push_back({b, "the cantus repeats " + line.Name(b)});
    return found;
}

std::vector<CantusFinding> ConsonantLeaps(const CantusLine& line) {
    std::vector<CantusFinding> found;
    for (int b = 2; b <= line.Bars(); ++b) {
        if (!IsLeap(line.Note(b - 1), line.Note(b))) continue;
        const SpelledInterval leap = line.Between(b - 1, b);
        if (Dissonant(leap))
            found.push_back({b, "the cantus leaps " + IntervalWithArticle(leap) + ", " +
                                    line.Name(b - 1) + " to " + line.Name(b)});
    }
    return found;
}

std::vector<CantusFinding> ConsonantOutlines(const CantusLine& line) {
    std::vector<CantusFinding> found;
    for (int b = 3; b <= line.Bars(); ++b) {
        const int a = line.Note(b - 2), m = line.Note(b - 1), z = line.Note(b);
        // A step or a change of direction breaks the outline. C4, E4, B4 is two rising leaps
        // outlining a seventh and is reported; C4, E4, G4 outlines a fifth and passes.
        if (!IsLeap(a, m) || !IsLeap(m, z) || Direction(a, m) != Direction(m, z)) continue;
        const SpelledInterval outline = line.Between(b - 2, b);
        if (Dissonant(outline))
            found.push_back({b, "the cantus outlines " + IntervalWithArticle(outline) +
                                    " with two leaps, " + line.Name(b - 2) + " to " +
                                    line.Name(b)});
    }
    // Between turning points: where the line changes direction, and its ends.
    std::vector<int> turns{1};
    // The last real movement, 0 until the line first moves.
    int direction = 0;
    for (int b = 2; b <= line.Bars(); ++b) {
        const int now = Direction(line.Note(b - 1), line.Note(b));
        // A repeated note is no turn and must not erase the direction, or a turn after it would be
        // missed. In 60, 65, 65, 62 the turn is found at bar 4 and placed at bar 3.
        if (now == 0) continue;
        if (direction != 0 && now != direction) turns.push_back(b - 1);
        direction = now;
    }
    if (line.Bars() > turns.back()) turns.push_back(line.Bars());
    for (std::size_t i = 1; i < turns.size(); ++i) {
        const SpelledInterval span = line.Between(turns[i - 1], turns[i]);
        // Narrower than the test for leaps: a seventh between turns passes. For F4, G4, A4, B4, A4
        // the turns are bars 1, 4 and 5, and F4 to B4 is reported at bar 4.
        if (Tritone(span))
            found.push_back({turns[i], "the cantus outlines " + IntervalWithArticle(span) +
                                           " between its turns, " + line.Name(turns[i - 1]) +
                                           " and " + line.Name(turns[i])});
    }
    return found;
}

std::vector<CantusFinding> AtMostSixteenNotes(const CantusLine& line) {
    if (line.Bars() <= kMostNotes) return {};
    // One finding at bar 17, the first note too many, whatever the length.
    return {{kMostNotes + 1, "the cantus has " + std::to_string(line.Bars()) + " notes"}};
}

// The order here is the order of faults within a bar.
constexpr CantusRule kCantusRules[] = {
    {"cantusOnTheFinal", "Begin and end on the final",
     "a cantus firmus begins and ends on its final", OnTheFinal},
    {"cantusEndsByStep", "End by step", "a cantus firmus ends by step on the final", EndsByStep},
    {"cantusRange", "Within a tenth", "a cantus firmus stays within a tenth", WithinATenth},
    {"cantusClimax", "A single climax", "a cantus firmus reaches its highest note once",
     SingleClimax},
    {"cantusRepeats", "No repeated notes", "a cantus firmus never sings a note twice in a row",
     NoRepeatedNotes},
    {"cantusLeaps", "Consonant leaps",
     "a cantus firmus leaps only by a consonance no wider than an octave", ConsonantLeaps},
    {"cantusOutlines", "Consonant outlines",
     "two leaps in one direction outline a consonance, and no tritone lies between the turns of "
     "a cantus firmus",
     ConsonantOutlines},
    {"cantusLength", "At most 16 notes", "a cantus firmus has at most 16 notes",
     AtMostSixteenNotes},
};

}  // namespace

std::span<const CantusRule> CantusRules() {
    return kCantusRules;
}

std::vector<CantusFault> CheckCantusLine(const SearchProblem& problem,
                                         std::span<const std::int16_t> notes) {
    const ModeSpelling spelling = SpellingOf(problem);
    // The line refers to the spelling and the notes without owning them, so both must outlive it.
    const CantusLine line{notes, spelling};
    std::vector<CantusFault> faults;
    for (const CantusRule& rule : kCantusRules) {
        for (CantusFinding& finding : rule.test(line))
            faults.push_back({finding.position, rule.id,
                              std::move(finding.what) + "; " + std::string(rule.rule)});
    }
    // The sort must be stable: faults of one bar keep the table order in which they were added.
    std::stable_sort(faults.begin(), faults.end(), [](const CantusFault& a, const CantusFault& b) {
        return a.position < b.position;
    });
    return faults;
}

std::vector<CantusFault> CheckCantus(const SearchProblem& problem) {
    // Index 0 of the array is unused, so bar 1 starts one further on; a length of 0 gives an empty
    // span and no faults.
    const auto first = problem.cantus.begin() + 1;
    return CheckCantusLine(problem, std::span<const std::int16_t>(first, first + problem.length));
}

std::string CantusFaultSentence(const CantusFault& fault) {
    return "Bar " + std::to_string(fault.position) + ": " + fault.sentence;
}

}  // namespace discant
