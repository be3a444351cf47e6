#include "cli/rules_command.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "engine/rule_catalogue.h"

namespace discant::cli {

int RunRules(const std::string& rulebookName, bool json, std::ostream& out, std::ostream& err) {
    const std::optional<Rulebook> rulebook = ParseRulebook(rulebookName);
    if (!rulebook) {
        err << "discant-cli: no rulebook '" << rulebookName << "' (classic or textbook)\n";
        return kExitBadInput;
    }
    std::vector<const RuleEntry*> rules;
    for (const RuleEntry& rule : RulesOf(*rulebook)) rules.push_back(&rule);
    std::ranges::sort(rules, {}, &RuleEntry::number);
    for (const RuleEntry* rule : rules) {
        if (json) {
            const nlohmann::ordered_json line = {{"rulebook", RulebookName(*rulebook)},
                                                 {"number", rule->number},
                                                 {"id", rule->identifier},
                                                 {"family", FamilyName(rule->family)},
                                                 {"name", RuleLabel(*rule)},
                                                 {"explanation", rule->explanation},
                                                 {"default", rule->defaultOn}};
            out << line.dump() << '\n';
        } else {
            out << (rule->number < 10 ? " " : "") << rule->number << "  " << RuleLabel(*rule)
                << " (" << FamilyName(rule->family) << ", " << (rule->defaultOn ? "on" : "off")
                << " by default)\n    " << rule->explanation << '\n';
        }
    }
    return kExitOk;
}

}  // namespace discant::cli
