#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace discant {

// The rules window's first thirty check boxes, numbered as the original rules are.
inline constexpr int TOTL_CHKBXS = 30;
// Every rule number is below this: the original thirty, then room for the rules of the later
// species and the melodic rules of a stricter set.
inline constexpr int kRuleNumberLimit = 80;

// Classic: the program's original 23 rules with their switches and oddities, kept exactly.
// Textbook: strict two-voice first species above the cantus, as the standard texts teach it.
enum class Rulebook : std::uint8_t { Classic, Textbook };
inline constexpr std::array<Rulebook, 2> kRulebooks = {Rulebook::Classic, Rulebook::Textbook};

// One byte per rule number, 1 = on.
using RuleSwitchSet = std::array<std::uint8_t, kRuleNumberLimit>;

// The switches in force, which the search obeys, and the copy that the rules window edits until
// it is confirmed. Both start off: start-up puts the defaults in force once the rules window
// exists.
struct RuleSwitches {
    RuleSwitchSet kRulesCheckBox{};
    RuleSwitchSet kRulesTempCheckBox{};
    Rulebook rulebook = Rulebook::Classic;       // whose rules are in force
    Rulebook shownRulebook = Rulebook::Classic;  // whose rules the rules window shows
    // Each rulebook's switches as last put in force, which the window shows on choosing it.
    std::array<RuleSwitchSet, 2> kept{};

    RuleSwitchSet& Kept(Rulebook book) { return kept[static_cast<std::size_t>(book)]; }
};

inline bool RuleOn(const RuleSwitchSet& rules, int number) {
    return rules[static_cast<std::size_t>(number)] != 0;
}

}  // namespace discant
