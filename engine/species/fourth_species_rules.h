#pragma once

// The Textbook rulebook's rules of fourth species (the syncopated line), numbered 60-79 after the
// second and third species' 40-59. They join the same table (species_rules.h), so the judge, the
// checker, the explanation and the rules list read them like the others; fourth species also
// keeps the melodic and closing rules of the earlier species that govern it.

#include <span>

#include "engine/species/species_rules.h"

namespace discant {

enum FourthSpeciesRuleNumber : int {
    kS4OpeningRest = 60,
    kS4PreparationConsonant = 61,
    kS4SuspensionPrepared = 62,
    kS4SuspensionResolves = 63,
    kS4SuspensionKinds = 64,
    kS4NineEight = 65,
    kS4FourFiveBelow = 66,
    kS4BreakSyncopation = 67,
    kS4FewBreaks = 68,
    kS4NoDownbeatParallels = 69,
    kS4DownbeatPerfectsAcrossLeap = 70,
    kS4NoPreparationParallels = 71,
    kS4Cadence = 72,
};

// How many bars may break the syncopation while kS4FewBreaks is on.
inline constexpr int kMostSyncopationBreaks = 2;

std::span<const SpeciesRule> FourthSpeciesRules();

}  // namespace discant
