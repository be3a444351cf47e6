#pragma once

// The textbooks' rules for a cantus firmus itself, before a counterpoint is written against it
// (Fux, Jeppesen, Salzer & Schachter agree on them): it begins and ends on the final, ends by
// step, stays within a tenth, has a single climax, repeats no note, leaps and outlines only
// consonances, and has at most 16 notes. One table holds them; each test reads the whole line and
// names the bars that break it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/candidates.h"

namespace discant {

struct CantusFault {
    int position = 0;     // the bar the fault is marked at
    std::string_view id;  // the rule's identifier, "cantusEndsByStep"
    // What is wrong, then the rule: "the cantus ends by a leap, A3 to E4; a cantus firmus ends
    // by step on the final".
    std::string sentence;
    friend bool operator==(const CantusFault&, const CantusFault&) = default;
};

// The cantus as a test reads it: its notes, spelled in the piece's mode.
struct CantusLine {
    std::span<const std::int16_t> notes;  // bar 1 at index 0
    const ModeSpelling& spelling;

    int Note(int bar) const { return notes[static_cast<std::size_t>(bar - 1)]; }
    int Bars() const { return static_cast<int>(notes.size()); }
    std::string Name(int bar) const { return SpelledName(spelling, Note(bar)); }
    SpelledInterval Between(int fromBar, int toBar) const {
        return IntervalBetween(spelling, Note(fromBar), Note(toBar));
    }
};

// A fault a test finds: its bar and what is wrong, in words.
struct CantusFinding {
    int position;
    std::string what;
};

struct CantusRule {
    std::string_view id;
    std::string_view title;  // for a list of the rules
    std::string_view rule;   // the rule as a rule, after what is wrong
    std::vector<CantusFinding> (*test)(const CantusLine& line);
};

std::span<const CantusRule> CantusRules();

// The faults of `notes` (bar 1 first) in the mode and spellings of `problem`, by bar and within a
// bar in the table's order.
std::vector<CantusFault> CheckCantusLine(const SearchProblem& problem,
                                         std::span<const std::int16_t> notes);
// The same for the problem's own cantus.
std::vector<CantusFault> CheckCantus(const SearchProblem& problem);

// "Bar 11: the cantus ends by a leap, ...".
std::string CantusFaultSentence(const CantusFault& fault);

}  // namespace discant
