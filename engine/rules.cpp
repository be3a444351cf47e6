#include "engine/rules.h"

#include <algorithm>
#include <cstdlib>

#include "model/composition.h"
#include "model/spelling.h"

namespace discant {

namespace {

constexpr auto M = RuleFamily::Melodic;
constexpr auto H = RuleFamily::Harmonic;
constexpr auto V = RuleFamily::VoiceLeading;

constexpr std::array<RuleInfo, 23> kCatalogue = {{
    {1, "kHRulesBeginOn135", "begin on a third, fifth or octave", true, H, false},
    {2, "kMRulesNo2ConSkips", "no two consecutive skips", true, M, false},
    {3, "kMRulesRecoverLeaps", "recover leaps", true, M, false},
    {4, "kMRulesNoReptPats", "no repeated patterns", true, M, false},
    {5, "kMRulesOneClimax", "one climax", true, M, false},
    {6, "kHRulesEndOn135", "end on a third, fifth or octave", true, H, false},
    {7, "kMRules3Last", "approach to the penultimate note", true, M, false},
    {11, "kMRules2Last", "approach to the last note", true, M, false},
    {15, "kMRulesNoSkipOctPlus", "no skip beyond an octave", true, M, false},
    {16, "kMRulesNoTrit", "no tritone step", true, M, false},
    {17, "kMRulesNo7ths", "no seventh step", true, M, false},
    {18, "kMRulesNoChrom", "no chromatic notes", true, M, false},
    {19, "kMRulesExcpt6th7thInMinor", "minor-mode exception", true, M, false},
    {20, "kHRulesUnisons", "allows unisons", false, H, true},
    {21, "kHRulesAll3RDS", "allows thirds", true, H, true},
    {22, "kHRulesM6ths", "allows major sixths", true, H, true},
    {23, "kHRulesPerf5THS", "allows perfect fifths", true, H, true},
    {24, "kHRulesPlusOct", "allows the same intervals an octave higher", true, H, false},
    {25, "kHRulesm6ths", "allows minor sixths", true, H, true},
    {26, "kNoDirectOctaves", "no direct octaves", true, V, false},
    {27, "kNoDirect5ths", "no direct fifths", true, V, false},
    {28, "kHRulesOctaves", "allows octaves", true, H, true},
    {29, "kNoCrossVoices", "no crossing of voices", true, V, false},
}};

bool IsBeginOrEndInterval(int d) {
    return d == 4 || d == 7 || d == 12;
}

// Direct motion: both voices move the same way into the interval `target`.
bool DirectInto(int target, int cantusBefore, int sopranoBefore, int cantusNow, int sopranoNow) {
    if (sopranoNow - cantusNow != target) return false;
    const bool bothRise = sopranoNow > sopranoBefore && cantusNow > cantusBefore;
    const bool bothFall = sopranoNow < sopranoBefore && cantusNow < cantusBefore;
    return bothRise || bothFall;
}

bool Lists(const NaccidentalsRow& row, int pitchClass, int count) {
    for (int i = 1; i <= count; ++i) {
        if (row[static_cast<std::size_t>(i)] == pitchClass) return true;
    }
    return false;
}

bool ListedInRow(int row, int pitchClass) {
    const auto& r = Naccidentals[static_cast<std::size_t>(row)];
    return Lists(r, pitchClass, r[0]);
}

}  // namespace

const std::array<NaccidentalsRow, 14> Naccidentals = {{
    {5, 6, 1, 8, 3, 10, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {5, 8, 3, 10, 5, 0, 0, 0},
    {4, 1, 6, 11, 4, 0, 0, 0},
    {3, 10, 5, 0, 0, 0, 0, 0},
    {5, 3, 8, 1, 6, 11, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0},
    {5, 1, 8, 3, 10, 5, 0, 0},
    {3, 6, 11, 4, 0, 0, 0, 0},
    {4, 3, 10, 5, 0, 0, 0, 0},
    {5, 8, 1, 6, 11, 4, 0, 0},
    {2, 5, 0, 0, 0, 0, 0, 0},
    {7, 0, 2, 4, 5, 7, 9, 11},
    {0, 0, 0, 0, 0, 0, 0, 0},
}};

std::span<const RuleInfo> RuleCatalogue() {
    return kCatalogue;
}

const RuleInfo* FindRule(int number) {
    const auto it = std::find_if(kCatalogue.begin(), kCatalogue.end(),
                                 [number](const RuleInfo& r) { return r.number == number; });
    return it == kCatalogue.end() ? nullptr : &*it;
}

RuleSwitchSet DefaultRuleSwitches() {
    RuleSwitchSet rules;
    rules.fill(1);
    rules[kHRulesUnisons] = 0;
    return rules;
}

bool HRulesBeginOn135(int cantus, int soprano) {
    return IsBeginOrEndInterval(soprano - cantus);
}
bool HRulesEndOn135(int cantus, int soprano) {
    return IsBeginOrEndInterval(soprano - cantus);
}
bool HRulesUnisons(int cantus, int soprano) {
    return soprano == cantus;
}

// Only the major third and its tenth: the minor third is never allowed.
bool HRulesAll3RDS(int cantus, int soprano, bool plusOctave) {
    const int d = soprano - cantus;
    return d == 4 || (plusOctave && d == 16);
}
bool HRulesM6ths(int cantus, int soprano, bool plusOctave) {
    const int d = soprano - cantus;
    return d == 9 || (plusOctave && d == 21);
}
bool HRulesm6ths(int cantus, int soprano, bool plusOctave) {
    const int d = soprano - cantus;
    return d == 8 || (plusOctave && d == 20);
}
bool HRulesPerf5THS(int cantus, int soprano, bool plusOctave) {
    const int d = soprano - cantus;
    return d == 7 || (plusOctave && d == 19);
}
bool HRulesOctaves(int cantus, int soprano) {
    return soprano - cantus == 12;
}

bool MRulesNo2ConSkips(int earlier, int later) {
    const int step = std::abs(later - earlier);
    return step <= 12 && step != 10 && step != 11;
}
// Looks only at the step between the two notes it is given: a rise of more than five semitones
// fails, a fall of any size passes.
bool MRulesRecoverLeaps(int earlier, int later) {
    return later - earlier <= 5;
}
bool MRulesNoReptPats(int earlier, int later) {
    return later != earlier;
}
bool MRulesNoSkipOctPlus(int earlier, int later) {
    return std::abs(later - earlier) <= 12;
}
bool MRulesNoTrit(int earlier, int later) {
    return std::abs(later - earlier) != 6;
}
bool MRulesNo7ths(int earlier, int later) {
    const int step = std::abs(later - earlier);
    return step != 10 && step != 11;
}
bool MRules3Last(int earlier, int later) {
    const int step = std::abs(later - earlier);
    return step == 2 || step == 3 || later == earlier - 1 || later == earlier;
}
bool MRules2Last(int earlier, int later) {
    return later == earlier - 2 || later == earlier + 1;
}

bool NoDirectOctaves(int cantusBefore, int sopranoBefore, int cantusNow, int sopranoNow) {
    return !DirectInto(12, cantusBefore, sopranoBefore, cantusNow, sopranoNow);
}
bool NoDirect5ths(int cantusBefore, int sopranoBefore, int cantusNow, int sopranoNow) {
    return !DirectInto(7, cantusBefore, sopranoBefore, cantusNow, sopranoNow);
}
bool NoCrossVoices(int cantus, int soprano) {
    return soprano >= cantus;
}

bool MRulesNoChrom(int pitch, const ScaleContext& context) {
    const int pc = PitchClass(pitch);
    const int k = PitchClass(context.keyNumber);
    // The leading tone is allowed at the penultimate position in every mode.
    if (context.playHead == context.lengthOfPiece - 1 && pc == (k + 11) % 12) return true;
    switch (context.keyModeNumber) {
        case kMajor:
            return !ListedInRow(k, pc);
        case kMinor:
            if (pc == (k + 10) % 12 || pc == (k + 11) % 12) return true;
            return !ListedInRow((k + 3) % 12, pc);
        case kModal:
            return !ListedInRow(0, pc);
        case kPenta:
            // The seven entries of the white-key row are read whatever its count says.
            return !Lists(Naccidentals[12], pc, 7);
        default:
            return true;
    }
}

}  // namespace discant
