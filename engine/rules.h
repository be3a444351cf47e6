#pragma once

// The rule catalogue: the 23 rules of first-species counterpoint that the search obeys, their
// switches, and one pure predicate per rule on integer pitches (true = satisfied).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace discant {

inline constexpr int TOTL_CHKBXS = 30;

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
    kHRulesM6ths = 22,
    kHRulesPerf5THS = 23,
    kHRulesPlusOct = 24,
    kHRulesm6ths = 25,
    kNoDirectOctaves = 26,
    kNoDirect5ths = 27,
    kHRulesOctaves = 28,
    kNoCrossVoices = 29,
};

// One byte per rule number, 1 = on.
using RuleSwitchSet = std::array<std::uint8_t, TOTL_CHKBXS>;

// The switches in force, which the search obeys, and the copy that the rules window edits until
// it is confirmed. Both start off: start-up puts the defaults in force once the rules window
// exists.
struct RuleSwitches {
    RuleSwitchSet kRulesCheckBox{};
    RuleSwitchSet kRulesTempCheckBox{};
};

enum class RuleFamily { Melodic, Harmonic, VoiceLeading };

struct RuleInfo {
    int number;
    std::string_view identifier;
    std::string_view meaning;
    bool defaultOn;
    RuleFamily family;
    bool allowsInterval;  // an allowed-interval rule: a middle note needs one of them to pass
};

// The 23 rules in number order.
std::span<const RuleInfo> RuleCatalogue();
const RuleInfo* FindRule(int number);

// Every entry on, then unisons off.
RuleSwitchSet DefaultRuleSwitches();

inline bool RuleOn(const RuleSwitchSet& rules, int number) {
    return rules[static_cast<std::size_t>(number)] != 0;
}

// Harmonic predicates take (cantus, soprano) and test soprano - cantus. Four of them also allow
// the interval an octave higher while rule 24 is on; the caller passes that switch.
bool HRulesBeginOn135(int cantus, int soprano);
bool HRulesEndOn135(int cantus, int soprano);
bool HRulesUnisons(int cantus, int soprano);
bool HRulesAll3RDS(int cantus, int soprano, bool plusOctave);
bool HRulesM6ths(int cantus, int soprano, bool plusOctave);
bool HRulesm6ths(int cantus, int soprano, bool plusOctave);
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
