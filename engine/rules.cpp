#include "engine/rules.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "model/key_mode.h"
#include "model/spelling.h"

namespace discant {

namespace {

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

// The pitch classes among the first `count` entries of a row, as bits.
std::uint16_t ListedMask(const NaccidentalsRow& row, int count) {
    std::uint16_t mask = 0;
    for (int i = 1; i <= count; ++i)
        mask |= static_cast<std::uint16_t>(1u << row[static_cast<std::size_t>(i)]);
    return mask;
}

// What each row lists, by its own count; the search asks for every candidate note.
bool ListedInRow(int row, int pitchClass) {
    static const auto kListed = [] {
        std::array<std::uint16_t, 14> listed{};
        for (std::size_t r = 0; r < listed.size(); ++r)
            listed[r] = ListedMask(Naccidentals[r], Naccidentals[r][0]);
        return listed;
    }();
    return (kListed[static_cast<std::size_t>(row)] >> pitchClass) & 1u;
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
bool HRulesMajor6ths(int cantus, int soprano, bool plusOctave) {
    const int d = soprano - cantus;
    return d == 9 || (plusOctave && d == 21);
}
bool HRulesMinor6ths(int cantus, int soprano, bool plusOctave) {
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
        case kPenta: {
            // The seven entries of the white-key row are read whatever its count says.
            static const std::uint16_t kWhiteKeys = ListedMask(Naccidentals[12], 7);
            return !((kWhiteKeys >> pc) & 1u);
        }
        default:
            return true;
    }
}

}  // namespace discant
