#pragma once

#include <span>

#include "engine/rule_catalogue.h"

namespace discant {

// The two rulebooks' entries, in the order the checker reports them within a position.
std::span<const RuleEntry> ClassicRules();
std::span<const RuleEntry> TextbookRules();

}  // namespace discant
