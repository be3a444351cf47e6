#include "storage/rule_preferences.h"

#include <cmath>
#include <optional>

namespace discant {

namespace {

constexpr std::int32_t kAllSwitches = (std::int32_t{1} << TOTL_CHKBXS) - 1;

std::string_view KeyOf(Rulebook book) {
    return book == Rulebook::Textbook ? kTextbookRulesKey : kClassicRulesKey;
}

std::int32_t Encode(const RuleSwitchSet& set) {
    std::int32_t bits = 0;
    for (int n = 0; n < TOTL_CHKBXS; ++n) {
        if (RuleOn(set, n)) bits |= std::int32_t{1} << n;
    }
    return bits;
}

// A whole number from 0 to kAllSwitches.
std::optional<std::int32_t> Whole(const StoredValue& value, std::int32_t most) {
    if (value.kind != StoredValue::Kind::Number || value.number != std::floor(value.number) ||
        value.number < 0 || value.number > most)
        return std::nullopt;
    return static_cast<std::int32_t>(value.number);
}

}  // namespace

void SaveRuleChoice(PreferenceStore& store, const RuleSwitches& rules) {
    store.Write(kRulebookKey, static_cast<std::int32_t>(rules.rulebook));
    for (Rulebook book : kRulebooks)
        store.Write(KeyOf(book), Encode(rules.kept[static_cast<std::size_t>(book)]));
    store.Synchronize();
}

bool LoadRuleChoice(const PreferenceStore& store, RuleSwitches& rules) {
    const std::optional<std::int32_t> book = Whole(store.Read(kRulebookKey), 1);
    if (!book) return false;
    for (Rulebook each : kRulebooks) {
        const std::optional<std::int32_t> bits = Whole(store.Read(KeyOf(each)), kAllSwitches);
        if (!bits) continue;
        RuleSwitchSet& set = rules.Kept(each);
        for (int n = 0; n < TOTL_CHKBXS; ++n) set[static_cast<std::size_t>(n)] = (*bits >> n) & 1;
    }
    rules.rulebook = static_cast<Rulebook>(*book);
    rules.shownRulebook = rules.rulebook;
    rules.kRulesCheckBox = rules.Kept(rules.rulebook);
    rules.kRulesTempCheckBox = rules.kRulesCheckBox;
    return true;
}

}  // namespace discant
