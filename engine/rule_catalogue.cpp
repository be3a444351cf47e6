/*
 * Answers questions about the two rulebooks: their names, the wording of a rule, the default and
 * strict switches, and what a rule asks at a position. The rule lookups start from RulesOf, which
 * picks one of two tables. Wording passes through two substitutions in order: Below renames the
 * voice, then InMode replaces the marks in braces with note names. The position logic rests on
 * AppliesAt, which FreedAt and DemandAt consult before they look at a switch.
 */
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
    // An empty label has no first character to capitalise.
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
    // Each search resumes where the last replacement began; "counterpoint" contains no "soprano",
    // so the loop moves on and ends.
    for (std::size_t at = words.find("soprano"); at != std::string::npos;
         at = words.find("soprano", at)) {
        words.replace(at, 7, "counterpoint");
    }
    return words;
}

}  // namespace

namespace {

// "E flat", "C sharp", "F": a pitch class as the spelling writes it.
std::string NoteWords(const ModeSpelling& spelling, int pc) {
    // Callers pass neighbours of a pitch class, so pc may be -1 or 12; adding 12 before the
    // remainder turns these into 11 and 0.
    const SpelledPitch spelled = spelling.byPitchClass[static_cast<std::size_t>((pc + 12) % 12)];
    std::string name(1, "CDEFGAB"[spelled.letter]);
    if (spelled.accidental < 0) name += " flat";
    if (spelled.accidental > 0) name += " sharp";
    return name;
}

}  // namespace

std::string InMode(std::string_view words, const ModeSpelling* spelling) {
    std::string text(words);
    if (text.find('{') == std::string::npos) return text;
    // A negative fictaPc means the spelling has no such note, and the first four marks then take
    // the D Dorian names. The leading tone needs only a spelling, so it is tested apart.
    const bool own = spelling != nullptr && spelling->fictaPc >= 0;
    const std::pair<std::string_view, std::string> names[] = {
        {"{flat}", own ? NoteWords(*spelling, spelling->fictaPc) : "B flat"},
        {"{natural}", own ? NoteWords(*spelling, spelling->fictaPc + 1) : "B"},
        {"{partner}", own ? NoteWords(*spelling, spelling->fictaPartnerPc) : "F"},
        {"{below}", own ? NoteWords(*spelling, spelling->fictaPc - 1) : "A"},
        {"{leading}", spelling != nullptr
                          ? NoteWords(*spelling, spelling->leadingTonePc) + " before the final"
                          : "C sharp in D Dorian"},
    };
    for (const auto& [mark, name] : names) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.replace(at, mark.size(), name);
    }
    return text;
}

RuleWords WordsOf(const RuleEntry& rule, bool below, const ModeSpelling* spelling) {
    // The fallback is settled before the voice is renamed, so a rule with no fault text below the
    // cantus still gets its meaning, reworded.
    const std::string_view fault = rule.fault.empty() ? rule.meaning : rule.fault;
    RuleWords words{std::string(rule.meaning), std::string(rule.explanation), std::string(fault)};
    if (below)
        words = {Below(rule.below.meaning, rule.meaning),
                 Below(rule.below.explanation, rule.explanation), Below(rule.below.fault, fault)};
    // This follows Below, which may have swapped in other text with marks of its own. The meaning
    // is returned without this step, so a mark placed there would show as written.
    words.explanation = InMode(words.explanation, spelling);
    words.fault = InMode(words.fault, spelling);
    return words;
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
    // Rule numbers index the set directly, which is why they must be distinct and below
    // kRuleNumberLimit.
    for (const RuleEntry& rule : RulesOf(rulebook))
        rules[static_cast<std::size_t>(rule.number)] = rule.defaultOn ? 1 : 0;
    // The second and third species' rules keep a table of their own.
    if (rulebook == Rulebook::Textbook) PutSpeciesDefaults(rules);
    return rules;
}

std::optional<RuleSwitchSet> StrictSwitches(Rulebook rulebook) {
    if (rulebook != Rulebook::Textbook) return std::nullopt;
    // Starting from the defaults keeps the values PutSpeciesDefaults gave to numbers outside this
    // table; the loop turns on only the rules listed in it.
    RuleSwitchSet rules = DefaultSwitches(rulebook);
    for (const RuleEntry& rule : RulesOf(rulebook))
        rules[static_cast<std::size_t>(rule.number)] = 1;
    return rules;
}

bool AppliesAt(const RuleEntry& rule, int b, int length) {
    // The look-back limit comes before the rule's own place: a TwoBack rule marked Everywhere
    // starts at position 3, and a Step rule marked First never applies.
    if (b < LookBackOf(rule.looks).from) return false;
    switch (rule.where) {
        case RuleWhere::Everywhere:
            return true;
        case RuleWhere::First:
            return b == 1;
        case RuleWhere::Middle:
            return b > 1 && b < length;
        case RuleWhere::Last:
            // In a piece of one note, position 1 counts as First and not as Last. With two notes,
            // position 1 is both First and Penultimate, and no position is Middle.
            return b == length && b > 1;
        case RuleWhere::AfterFirst:
            return b > 1;
        case RuleWhere::Penultimate:
            return b == length - 1;
    }
    return false;
}

const RuleEntry* CompoundRule(Rulebook rulebook) {
    for (const RuleEntry& rule : RulesOf(rulebook))
        if (rule.admits == IntervalKind::Compound) return &rule;
    return nullptr;
}

// It is the switched-off rule that frees the position: one such rule applying at b is enough,
// whatever the other switches say.
bool FreedAt(std::span<const RuleEntry> rules, const RuleSwitchSet& on, int b, int length) {
    return std::ranges::any_of(rules, [&](const RuleEntry& rule) {
        return rule.whenOff == WhenOff::FreesPosition && AppliesAt(rule, b, length) &&
               !RuleOn(on, rule.number);
    });
}

Demand DemandAt(const RuleEntry& rule, const RuleSwitchSet& on, int b, int length) {
    // Role and place are settled before the switch is read, so a rule that is off can refuse notes
    // only where it would have applied.
    if (rule.role != RuleRole::Requires || !AppliesAt(rule, b, length)) return Demand::NotHere;
    if (RuleOn(on, rule.number)) return Demand::Test;
    return rule.whenOff == WhenOff::NothingPasses ? Demand::Refuse : Demand::Lifted;
}

}  // namespace discant
