/*
 * Prints the rules of one rulebook, each as a two-line text entry or as one JSON object on a line.
 * The entry point first checks the rulebook name and the species, then takes one of two paths:
 * species 1 sorts the rulebook's catalogue by number, and a later species filters the separate
 * table of species rules. Rows go to `out` and refusals to `err`, so a refused request writes
 * nothing to `out`.
 */
#include "cli/rules_command.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "engine/rule_catalogue.h"
#include "engine/species/species_rules.h"

namespace discant::cli {

namespace {

// The caller has already settled that the species is 2 to kLastSpecies and the rulebook Textbook,
// so the rulebook's name is a fixed word here. Rows keep the table's own order.
int SpeciesRulesList(int species, bool json, std::ostream& out) {
    for (const SpeciesRule& rule : SpeciesRules()) {
        if (!Governs(rule, species)) continue;
        if (json) {
            nlohmann::ordered_json governs = nlohmann::ordered_json::array();
            // The first species' melodic rules govern it as well.
            if (rule.number < kFirstSpeciesRule) governs.push_back(1);
            // Species 1 is settled by the number above, so the loop starts at 2. A rule numbered
            // kFirstSpeciesRule or higher that governs species 2 and 3 alone gives [2,3].
            for (int s = 2; s <= kLastSpecies; ++s)
                if (Governs(rule, s)) governs.push_back(s);
            const nlohmann::ordered_json line = {
                {"rulebook", "textbook"},    {"number", rule.number},
                {"id", rule.identifier},     {"family", FamilyName(rule.family)},
                {"name", rule.meaning},      {"explanation", rule.explanation},
                {"default", rule.defaultOn}, {"species", governs}};
            out << line.dump() << '\n';
        } else {
            out << rule.number << "  " << rule.meaning << " (" << FamilyName(rule.family) << ", "
                << (rule.defaultOn ? "on" : "off") << " by default)\n    " << rule.explanation
                << '\n';
        }
    }
    return kExitOk;
}

}  // namespace

int RunRules(const std::string& rulebookName, bool json, std::ostream& out, std::ostream& err,
             int species) {
    const std::optional<Rulebook> rulebook = ParseRulebook(rulebookName);
    if (!rulebook) {
        err << "discant-cli: no rulebook '" << rulebookName << "' (classic or textbook)\n";
        return kExitBadInput;
    }
    if (species != 1) {
        // The range is tested before the rulebook, so species 0 with Classic is told the range and
        // not to change rulebooks.
        if (species < 2 || species > kLastSpecies) {
            err << "discant-cli: --species is 1 to " << kLastSpecies << '\n';
            return kExitBadInput;
        }
        if (*rulebook == Rulebook::Classic) {
            err << "discant-cli: the Classic rulebook has first species only: --species " << species
                << " takes --rulebook textbook\n";
            return kExitBadInput;
        }
        return SpeciesRulesList(species, json, out);
    }
    // Sorting pointers leaves the catalogue in its own order. They are used after the loop that
    // gathers them, so RulesOf must refer to entries that live on after it.
    std::vector<const RuleEntry*> rules;
    for (const RuleEntry& rule : RulesOf(*rulebook)) rules.push_back(&rule);
    std::ranges::sort(rules, {}, &RuleEntry::number);
    for (const RuleEntry* rule : rules) {
        // The melodic rules say how they read the later species too.
        std::string explanation(rule->explanation);
        if (*rulebook == Rulebook::Textbook && !LaterSpeciesReading(rule->number).empty())
            explanation += " " + std::string(LaterSpeciesReading(rule->number));
        if (json) {
            const nlohmann::ordered_json line = {{"rulebook", RulebookName(*rulebook)},
                                                 {"number", rule->number},
                                                 {"id", rule->identifier},
                                                 {"family", FamilyName(rule->family)},
                                                 {"name", RuleLabel(*rule)},
                                                 {"explanation", explanation},
                                                 {"default", rule->defaultOn}};
            out << line.dump() << '\n';
        } else {
            // One-digit numbers get a leading space to line up with two-digit ones: " 7" above
            // "12".
            out << (rule->number < 10 ? " " : "") << rule->number << "  " << RuleLabel(*rule)
                << " (" << FamilyName(rule->family) << ", " << (rule->defaultOn ? "on" : "off")
                << " by default)\n    " << explanation << '\n';
        }
    }
    return kExitOk;
}

}  // namespace discant::cli
