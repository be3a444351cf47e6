// The fifth-species rules: the rhythms a florid bar may take, and what is new in the florid line
// (eighth notes, decorated resolutions). Each note's dissonance is judged by the rules of the
// species its rhythm belongs to, which govern fifth species too.

#include "engine/species/fifth_species_rules.h"

namespace discant {

namespace {

using enum RuleFamily;
using enum RuleRole;

constexpr std::uint8_t kFifth = 1 << 5;

constexpr SpeciesRule kFifthSpeciesRules[] = {
    {kS5Rhythms, Melodic, Requires, kFifth, true, "s5Rhythms", "the florid bar's rhythms",
     "Each bar takes one of the textbook rhythms (Fux, figures 82 and 83; Jeppesen): a whole "
     "note, two halves, a half and two quarters, two quarters and a half, four quarters, or a "
     "half held over the barline that goes on as a half or a quarter; eighth notes stand in for "
     "a weak quarter. A half starts on the first or third quarter, never between (no "
     "quarter-half-quarter); a note is tied only from the weak half over the barline, and only "
     "to a note as long or shorter.",
     "the bar's rhythm is not one of fifth species': halves start on the first or third "
     "quarter, and only the weak half is tied, to a half or a quarter"},
    {kS5EighthPairs, Melodic, Requires, kFifth, true, "s5EighthPairs",
     "eighth notes in pairs, by step",
     "Eighth notes come in pairs on the second or fourth quarter, reached, joined and left by "
     "step, as passing or neighbouring notes (Fux, figure 82, bar 8).",
     "eighth notes come in pairs on a weak quarter, moving by step in, between and out"},
    {kS5DecoratedResolution, Harmonic, Allows, kFifth, true, "s5DecoratedResolution",
     "decorated resolutions",
     "A suspension held for a quarter may be decorated before it falls on the third quarter: by "
     "a pair of eighths, or by a consonant quarter reached by a leap (Fux, figure 82, bars 8 and "
     "9). Off, a florid suspension is held for a half, as in fourth species.",
     "a suspension held for a quarter is decorated only by an eighth pair or a consonant "
     "quarter, and only where the switch allows it"},
    {kS5OpeningRest, Melodic, Allows, kFifth, true, "s5OpeningRest", "an opening half rest",
     "The florid line may enter after a half rest, as Fux's do; it rests nowhere else.",
     "the florid line rests only for a half at its opening"},
};

}  // namespace

std::span<const SpeciesRule> FifthSpeciesRules() {
    return kFifthSpeciesRules;
}

}  // namespace discant
