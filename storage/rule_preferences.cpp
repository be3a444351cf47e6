/*
 * Packs the rule switches into whole numbers for the preference store and unpacks them again.
 * Saving and loading walk the same ranges, which keeps a switch on the same key and bit both ways.
 * Loading hinges on the stored rulebook; after that each number is taken or skipped by itself.
 */
#include "storage/rule_preferences.h"

#include <cstdint>
#include <optional>
#include <span>

namespace discant {

namespace {

// The switches a stored number holds: the first thirty, or the later rules of the Textbook.
struct SwitchRange {
    std::string_view key;
    int first;
    int count;
};

constexpr SwitchRange kClassicRange{kClassicRulesKey, 0, TOTL_CHKBXS};
constexpr SwitchRange kTextbookRanges[] = {
    {kTextbookRulesKey, 0, TOTL_CHKBXS},
    {kTextbookRules30Key, TOTL_CHKBXS, TOTL_CHKBXS},
    {kTextbookRules60Key, 2 * TOTL_CHKBXS, kRuleNumberLimit - 2 * TOTL_CHKBXS}};
// The last Textbook range takes whatever is left past sixty; this bound keeps it within thirty
// bits, clear of the sign bit.
static_assert(kRuleNumberLimit <= 3 * TOTL_CHKBXS, "a stored number holds thirty switches");

std::span<const SwitchRange> RangesOf(Rulebook book) {
    if (book == Rulebook::Textbook) return kTextbookRanges;
    return {&kClassicRange, 1};
}

std::int32_t Encode(const RuleSwitchSet& set, const SwitchRange& range) {
    std::int32_t bits = 0;
    for (int n = 0; n < range.count; ++n) {
        // Switch 32 is in the range that starts at 30, so n is 2 and it adds 4.
        if (RuleOn(set, range.first + n)) bits |= std::int32_t{1} << n;
    }
    return bits;
}

}  // namespace

// Both rulebooks' kept sets are written, not the set in force, so an edit must have reached `kept`
// first.
void SaveRuleChoice(PreferenceStore& store, const RuleSwitches& rules) {
    store.Write(kRulebookKey, static_cast<std::int32_t>(rules.rulebook));
    for (Rulebook book : kRulebooks) {
        for (const SwitchRange& range : RangesOf(book))
            store.Write(range.key, Encode(rules.kept[static_cast<std::size_t>(book)], range));
    }
    store.Synchronize();
}

bool LoadRuleChoice(const PreferenceStore& store, RuleSwitches& rules) {
    const std::optional<std::int32_t> book = StoredWholeNumber(store, kRulebookKey, 0, 1);
    if (!book) return false;
    for (Rulebook each : kRulebooks) {
        for (const SwitchRange& range : RangesOf(each)) {
            const std::optional<std::int32_t> bits =
                StoredWholeNumber(store, range.key, 0, (std::int32_t{1} << range.count) - 1);
            if (!bits) continue;
            RuleSwitchSet& set = rules.Kept(each);
            for (int n = 0; n < range.count; ++n)
                set[static_cast<std::size_t>(range.first + n)] = (*bits >> n) & 1;
        }
    }
    rules.rulebook = static_cast<Rulebook>(*book);
    rules.shownRulebook = rules.rulebook;
    // Copied after the loop, so that the set in force and the edited set take in the bits just
    // read.
    rules.kRulesCheckBox = rules.Kept(rules.rulebook);
    rules.kRulesTempCheckBox = rules.kRulesCheckBox;
    return true;
}

}  // namespace discant
