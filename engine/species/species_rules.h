#pragma once

// The Textbook rulebook's rules for second and third species: each one entry with its number
// (40-59), its words for a student, its default and the species it governs. The fourth and fifth
// species' rules (60-79) keep tables of their own, and SpeciesRules() gives all of them: the
// judge, the checker, the explanation and the rules list all read it.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/rule_catalogue.h"

namespace discant {

// The first species' melodic rules that read the lines of the later species too (the catalogue's
// entries, textbook_rules.cpp).
inline constexpr int kFirstMelodicRule = 30;
inline constexpr int kLastMelodicRule = 38;
inline constexpr int kFirstSpeciesRule = 40;
inline constexpr int kSpeciesRuleEnd = 60;  // one past the last number of second and third
inline constexpr int kLastSpecies = 5;      // the highest species the Textbook searches

// The rules by number; the judge names them so.
enum SpeciesRuleNumber : int {
    kSpDownbeatConsonant = 40,
    kSpWeakDissonancePasses = 41,
    kSpNeighbourNotes = 42,
    kSpCambiata = 43,
    kSpBeginPerfect = 44,
    kSpEndOnOctave = 45,
    kSpNoDownbeatUnison = 46,
    kSpNoParallelAcrossBar = 47,
    kSpNoSteppedDownbeatParallels = 48,
    kSpNoDownbeatParallels = 49,
    kSpNoHiddenPerfect = 50,
    kSpStayOnSide = 51,
    kSpStayInMode = 52,
    kSpCadence = 53,
    kSpNoRepeatedNote = 54,
    kSpNoAugmentedLeaps = 55,
    kSpNoWideLeaps = 56,
    kSpRecoverLeaps = 57,
    kSpTwoLeapsInOctave = 58,
    kSpOpeningRest = 59,
};

struct SpeciesRule {
    int number;
    RuleFamily family;
    RuleRole role;         // Requires, or Allows for a permission
    std::uint8_t species;  // bit n: species n (2 to 5)
    bool defaultOn;
    std::string_view identifier;
    std::string_view meaning;      // a short name, as the checker and the rules list give it
    std::string_view explanation;  // for a student: what the rule asks, why, and whose it is
    std::string_view fault;        // how a check sentence ends when the rule is broken
};

std::span<const SpeciesRule> SpeciesRules();
const SpeciesRule* FindSpeciesRule(int number);
// How a melodic rule of the first species (30-38) reads the lines of the later species, in a
// sentence for a student; empty for the other rules.
std::string_view LaterSpeciesReading(int number);
// Whether the rule governs the species (2 to kLastSpecies).
bool Governs(const SpeciesRule& rule, int species);
// The species rules' defaults written into a Textbook switch set.
void PutSpeciesDefaults(RuleSwitchSet& rules);

}  // namespace discant
