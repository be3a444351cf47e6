#pragma once

// The rulebook in force and each rulebook's switches, kept in the preference store under keys of
// their own beside the five settings: the rulebook as 0 (Classic) or 1 (Textbook), each switch
// set as a number whose bit n is switch n for the first thirty, and the Textbook's rules numbered
// from thirty on as two more numbers, bit n being switch 30 + n and 60 + n.

#include <string_view>

#include "engine/rule_switches.h"
#include "storage/preference_store.h"

namespace discant {

inline constexpr std::string_view kRulebookKey = "RULEBOOK";
inline constexpr std::string_view kClassicRulesKey = "CLASSICRULES";
inline constexpr std::string_view kTextbookRulesKey = "TEXTBOOKRULES";
inline constexpr std::string_view kTextbookRules30Key = "TEXTBOOKRULES30";
inline constexpr std::string_view kTextbookRules60Key = "TEXTBOOKRULES60";

// Writes the keys and synchronises the store.
void SaveRuleChoice(PreferenceStore& store, const RuleSwitches& rules);

// Puts the stored rulebook and switches in force, in the edited set and in the kept sets. False,
// and nothing changed, when no rulebook is stored; a switch set that is missing or not a number
// of 30 bits leaves that rulebook's switches as they were, and so does a missing or damaged number
// for the later rules (a store written before they existed keeps their defaults).
bool LoadRuleChoice(const PreferenceStore& store, RuleSwitches& rules);

}  // namespace discant
