#include "engine/rule_catalogue.h"

#include <algorithm>
#include <cctype>

#include "engine/candidates.h"
#include "engine/classic_rules.h"
#include "engine/species/species_rules.h"

namespace discant {

std::string_view RulebookName(Rulebook rulebook) {
    return rulebook == Rulebook::Textbook ? "textbook" : "classic";
}

std::string_view RulebookTitle(Rulebook rulebook) {
    return rulebook == Rulebook::Textbook ? "Textbook" : "Classic";
}

std::optional<Rulebook> ParseRulebook(std::string_view name) {
    std::string lower(name);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "classic") return Rulebook::Classic;
    if (lower == "textbook") return Rulebook::Textbook;
    return std::nullopt;
}

std::string_view FamilyName(RuleFamily family) {
    switch (family) {
        case RuleFamily::Melodic:
            return "melodic";
        case RuleFamily::Harmonic:
            return "harmonic";
        case RuleFamily::VoiceLeading:
            return "voice-leading";
    }
    return "";
}

std::string RuleLabel(const RuleEntry& rule) {
    std::string label(rule.label.empty() ? rule.meaning : rule.label);
    if (!label.empty())
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

namespace {

// The rule's words for a counterpoint under the cantus: its own, or those above with the voice
// renamed.
std::string Below(std::string_view own, std::string_view above) {
    if (!own.empty()) return std::string(own);
    std::string words(above);
    for (std::size_t at = words.find("soprano"); at != std::string::npos;
         at = words.find("soprano", at)) {
        words.replace(at, 7, "counterpoint");
    }
    return words;
}

}  // namespace

RuleWords WordsOf(const RuleEntry& rule, bool below) {
    const std::string_view fault = rule.fault.empty() ? rule.meaning : rule.fault;
    if (!below)
        return {std::string(rule.meaning), std::string(rule.explanation), std::string(fault)};
    return {Below(rule.below.meaning, rule.meaning),
            Below(rule.below.explanation, rule.explanation), Below(rule.below.fault, fault)};
}

std::span<const RuleEntry> RulesOf(Rulebook rulebook) {
    return rulebook == Rulebook::Textbook ? TextbookRules() : ClassicRules();
}

const RuleEntry* FindRule(Rulebook rulebook, int number) {
    const auto rules = RulesOf(rulebook);
    const auto it = std::find_if(rules.begin(), rules.end(),
                                 [number](const RuleEntry& r) { return r.number == number; });
    return it == rules.end() ? nullptr : &*it;
}

RuleSwitchSet DefaultSwitches(Rulebook rulebook) {
    // Numbers that name no rule stay on, as they always have; they switch nothing.
    RuleSwitchSet rules;
    rules.fill(1);
    for (const RuleEntry& rule : RulesOf(rulebook))
        rules[static_cast<std::size_t>(rule.number)] = rule.defaultOn ? 1 : 0;
    // The second and third species' rules keep a table of their own.
    if (rulebook == Rulebook::Textbook) PutSpeciesDefaults(rules);
    return rules;
}

bool AppliesAt(const RuleEntry& rule, int b, int length) {
    switch (rule.looks) {
        case RuleLooks::Step:
        case RuleLooks::Motion:
        case RuleLooks::ThreeNotes:
            if (b < 2) return false;
            break;
        case RuleLooks::TwoBack:
        case RuleLooks::PreviousStep:
            if (b < 3) return false;
            break;
        default:
            break;
    }
    switch (rule.where) {
        case RuleWhere::Everywhere:
            return true;
        case RuleWhere::First:
            return b == 1;
        case RuleWhere::Middle:
            return b > 1 && b < length;
        case RuleWhere::Last:
            return b == length && b > 1;
        case RuleWhere::AfterFirst:
            return b > 1;
        case RuleWhere::Penultimate:
            return b == length - 1;
    }
    return false;
}

}  // namespace discant
