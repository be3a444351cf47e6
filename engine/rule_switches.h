#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace discant {

inline constexpr int TOTL_CHKBXS = 30;

// One byte per rule number, 1 = on.
using RuleSwitchSet = std::array<std::uint8_t, TOTL_CHKBXS>;

// The switches in force, which the search obeys, and the copy that the rules window edits until
// it is confirmed. Both start off: start-up puts the defaults in force once the rules window
// exists.
struct RuleSwitches {
    RuleSwitchSet kRulesCheckBox{};
    RuleSwitchSet kRulesTempCheckBox{};
};

inline bool RuleOn(const RuleSwitchSet& rules, int number) {
    return rules[static_cast<std::size_t>(number)] != 0;
}

}  // namespace discant
