#pragma once

// The tutor's question: which rules in force does a given soprano break, and where? Each note is
// tested as the search tests a candidate at its position, given the notes before it.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/candidates.h"

namespace discant {

struct Violation {
    int position;
    // The rule broken. A note that no allowed interval admits names the rule for its kind of
    // interval (or rule 24 for a compound one) when that rule alone keeps it out, and the rule
    // for the last interval when it is off; otherwise, as a note out of range, none.
    std::optional<int> rule;
    std::string_view id;  // the rule's identifier, "allowedIntervals" or "range"
    std::string meaning;
    std::string explanation;  // the rule's words for a student
    // Where the rule broke, when it marks an earlier note (see RuleEntry::marks); 0: at position.
    int judgedAt = 0;

    int JudgedAt() const { return judgedAt != 0 ? judgedAt : position; }
    friend bool operator==(const Violation&, const Violation&) = default;
};

inline constexpr std::string_view kAllowedIntervalsId = "allowedIntervals";
inline constexpr std::string_view kRangeId = "range";

// `soprano` holds s(1)..s(length) at indices 0..length-1. Violations come by position, and within
// a position in the order of the rulebook's catalogue.
std::vector<Violation> CheckSoprano(const SearchProblem& problem,
                                    std::span<const std::int16_t> soprano);

// The allowing rule for the kind of interval the soprano stands at over the cantus: thirds, the
// sixth of its quality, fifths, octaves, unisons; none for the others.
const RuleEntry* AllowingRuleFor(Rulebook rulebook, const SpelledInterval& interval);

// Whether the rule, switched on, passes the note described by `facts`; `memory` is the rule's
// memory before the note and receives the memory after it.
bool RulePasses(const RuleEntry& rule, const NoteFacts& facts, int& memory);

}  // namespace discant
