#pragma once

// The Classic rulebook's rules by number, and one pure predicate per rule on integer pitches
// (true = satisfied). The catalogue entries in classic_rules.cpp call them.

#include <array>
#include <cstdint>

#include "engine/rule_catalogue.h"

namespace discant {

// A rule's number is the index of its switch and the number of its check box ("RULE" n).
// Numbers 0, 8, 9, 10, 12, 13 and 14 name no rule.
enum RuleNumber : int {
    kHRulesBeginOn135 = 1,
    kMRulesNo2ConSkips = 2,
    kMRulesRecoverLeaps = 3,
    kMRulesNoReptPats = 4,
    kMRulesOneClimax = 5,
    kHRulesEndOn135 = 6,
    kMRules3Last = 7,
    kMRules2Last = 11,
    kMRulesNoSkipOctPlus = 15,
    kMRulesNoTrit = 16,
    kMRulesNo7ths = 17,
    kMRulesNoChrom = 18,
    kMRulesExcpt6th7thInMinor = 19,
    kHRulesUnisons = 20,
    kHRulesAll3RDS = 21,
    kHRulesMajor6ths = 22,
    kHRulesPerf5THS = 23,
    kHRulesPlusOct = 24,
    kHRulesMinor6ths = 25,
    kNoDirectOctaves = 26,
    kNoDirect5ths = 27,
    kHRulesOctaves = 28,
    kNoCrossVoices = 29,
};

// Harmonic predicates take (cantus, soprano) and test soprano - cantus. Four of them also allow
// the interval an octave higher while rule 24 is on; the caller passes that switch.
bool HRulesBeginOn135(int cantus, int soprano);
bool HRulesEndOn135(int cantus, int soprano);
bool HRulesUnisons(int cantus, int soprano);
bool HRulesAll3RDS(int cantus, int soprano, bool plusOctave);
bool HRulesMajor6ths(int cantus, int soprano, bool plusOctave);
bool HRulesMinor6ths(int cantus, int soprano, bool plusOctave);
bool HRulesPerf5THS(int cantus, int soprano, bool plusOctave);
bool HRulesOctaves(int cantus, int soprano);

// Melodic predicates take (earlier soprano, later soprano).
bool MRulesNo2ConSkips(int earlier, int later);
bool MRulesRecoverLeaps(int earlier, int later);
bool MRulesNoReptPats(int earlier, int later);
bool MRulesNoSkipOctPlus(int earlier, int later);
bool MRulesNoTrit(int earlier, int later);
bool MRulesNo7ths(int earlier, int later);
bool MRules3Last(int earlier, int later);
bool MRules2Last(int earlier, int later);

// Voice-leading predicates.
bool NoDirectOctaves(int cantusBefore, int sopranoBefore, int cantusNow, int sopranoNow);
bool NoDirect5ths(int cantusBefore, int sopranoBefore, int cantusNow, int sopranoNow);
bool NoCrossVoices(int cantus, int soprano);

// Non-scale pitch classes: row k lists, after its count, what rule 18 forbids in the major key
// on pitch class k; row 12 lists the white keys for the pentatonic mode; row 13 is unused.
using NaccidentalsRow = std::array<std::int16_t, 8>;
extern const std::array<NaccidentalsRow, 14> Naccidentals;

// What the scale filter reads of the composition.
struct ScaleContext {
    std::int16_t playHead;  // the position being filled
    std::int16_t lengthOfPiece;
    std::int16_t keyNumber;
    std::int16_t keyModeNumber;
};

bool MRulesNoChrom(int pitch, const ScaleContext& context);

}  // namespace discant
