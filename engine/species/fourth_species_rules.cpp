// The fourth-species rules as Fux teaches them and the books after him restate them. Where the
// authorities differ the rule is a switch whose words say which way the default goes and whose
// reading that is; the defaults accept Fux's own fourth-species lines (figures 73 and 74).

#include "engine/species/fourth_species_rules.h"

namespace discant {

namespace {

using enum RuleFamily;
using enum RuleRole;

// A rule's species mask is indexed by the species number itself: 1 << 4 is 16 for fourth species
// and 1 << 5 is 32 for fifth, so a row marked kTied carries 48 and serves both. The opening rest,
// the breaks of the syncopation and the parallels between downbeats or between weak halves carry
// kFourth alone; the suspension rows and the cadence carry kTied. Eight bits leave room for
// species numbers up to 7.
constexpr std::uint8_t kFourth = 1 << 4;
// The suspension's rules, which fifth species keeps for its tied notes.
constexpr std::uint8_t kTied = kFourth | 1 << 5;

// A Requires row forbids something while it is on; an Allows row lifts a ban while it is on.
// FourthMoves and SuspensionFaults report kS4NineEight, kS4FourFiveBelow and kS4BreakSyncopation
// under their own numbers when they are off, but kS4DownbeatPerfectsAcrossLeap only excuses a
// fault of kS4NoDownbeatParallels. With kS4SuspensionKinds off, SuspensionFaults returns before it
// reads the 9-8 and 4-5 switches. The words "at most two bars" repeat kMostSyncopationBreaks by
// hand, so the number and the texts must change together; the judge's two-bit counter stops at 3.
constexpr SpeciesRule kFourthSpeciesRules[] = {
    {kS4OpeningRest, Melodic, Requires, kFourth, true, "s4OpeningRest", "a half rest opens",
     "The syncopated line enters after a half rest, on the weak half of the first bar, so that "
     "from then on each note is struck on the weak half and tied over the barline.",
     "the fourth-species line opens with a half rest"},
    {kS4PreparationConsonant, Harmonic, Requires, kTied, true, "s4PreparationConsonant",
     "consonant weak halves",
     "The note struck on the weak half is a consonance with the cantus: it prepares the next "
     "downbeat, which holds it over the barline. Fourth species has no passing dissonances.",
     "the weak half must be consonant"},
    {kS4SuspensionPrepared, Harmonic, Requires, kTied, true, "s4SuspensionPrepared",
     "dissonances are prepared",
     "A dissonance on the downbeat is a suspension: the note held over the barline from a "
     "consonance on the weak half before, never struck afresh.",
     "a dissonance on the downbeat must be prepared: tied from a consonance on the weak half "
     "before"},
    {kS4SuspensionResolves, Harmonic, Requires, kTied, true, "s4SuspensionResolves",
     "suspensions resolve down by step",
     "A suspended dissonance resolves on the weak half of its bar, down by step to a "
     "consonance: the tension falls into its place.",
     "it must resolve down by step"},
    {kS4SuspensionKinds, Harmonic, Requires, kTied, true, "s4SuspensionKinds",
     "the suspensions of each voice",
     "Above the cantus the suspensions are the seventh falling to a sixth and the fourth falling "
     "to a third (and, when its switch is on, the ninth to the octave); below it the second "
     "(ninth) falling to a third (tenth), and, when its switch is on, the fourth to the fifth. A "
     "seventh in the lower voice would fall to an octave and is refused everywhere, as is a "
     "second above that falls into a unison.",
     "the counterpoint above suspends a seventh or a fourth (a ninth where allowed), below a "
     "second or ninth (a fourth where allowed)"},
    {kS4NineEight, Harmonic, Allows, kTied, true, "s4NineEight", "the 9-8 suspension above",
     "Above the cantus a ninth may be suspended and fall to the octave, as Fux writes once "
     "(figure 77) and Salzer and Schachter allow; never when the ninth is prepared by an "
     "octave, which would only hide parallel octaves. On by default, with Fux.",
     "a ninth is suspended only where the 9-8 switch allows it, and never prepared by an octave"},
    {kS4FourFiveBelow, Harmonic, Allows, kTied, true, "s4FourFiveBelow", "the 4-5 suspension below",
     "Below the cantus a fourth may be suspended and fall to the fifth, as Fux writes it "
     "(figures 76 and 78). On by default, with Fux; the modern books (Salzer and Schachter) "
     "teach only the 2-3 below and may switch it off.",
     "below the cantus a fourth is suspended only where the 4-5 switch allows it"},
    {kS4BreakSyncopation, Melodic, Allows, kFourth, true, "s4BreakSyncopation",
     "the tie may break for a bar",
     "Where the tie cannot be kept the line breaks into second species: the downbeat is struck "
     "afresh, as a consonance, and the rules of second species govern the step into it. Fux "
     "breaks the syncopation so once (figure 73, bar 6).",
     "each downbeat holds the note tied from the weak half before"},
    {kS4FewBreaks, Melodic, Requires, kFourth, true, "s4FewBreaks",
     "the syncopation breaks at most twice",
     "A fourth-species line is a chain of ties: it may break into second species where it must, "
     "but in at most two bars, or the exercise is no longer one of syncopation.",
     "the syncopation breaks in at most two bars"},
    {kS4NoDownbeatParallels, VoiceLeading, Requires, kFourth, true, "s4NoDownbeatParallels",
     "no fifths or octaves on successive downbeats",
     "Two fifths or two octaves on successive downbeats, in similar motion, are heard as "
     "parallels: the tie does not hide them.",
     "no two fifths or octaves follow on successive downbeats in similar motion"},
    {kS4DownbeatPerfectsAcrossLeap, VoiceLeading, Allows, kFourth, false,
     "s4DownbeatPerfectsAcrossLeap", "downbeat fifths or octaves across a leap",
     "Two fifths or octaves on successive downbeats may stand where the line leaps a fourth or "
     "more between them, the licence Fux takes in second species (figures 36, 40, 42). Off by "
     "default: the modern books (Salzer and Schachter) forbid the pair whatever lies between, "
     "and Fux's fourth-species lines need no such licence.",
     "fifths or octaves on successive downbeats are allowed only across a leap of a fourth or "
     "more"},
    {kS4NoPreparationParallels, VoiceLeading, Requires, kFourth, true, "s4NoPreparationParallels",
     "no fifths or octaves from weak half to weak half",
     "Two fifths or two octaves on successive weak halves, in similar motion, are parallels "
     "unless a suspension breaks them: a consonant tie between them hides nothing (Fux on the "
     "chain of 6-5 syncopations).",
     "no two fifths or octaves follow on successive weak halves unless a suspension stands "
     "between them"},
    {kS4Cadence, Harmonic, Requires, kTied, true, "s4Cadence", "the cadence's suspension",
     "The next-to-last bar holds the cadence's suspension: the note tied over its barline is a "
     "dissonance that falls by step to the leading tone's interval, a major sixth or a minor "
     "third (tenth), and the last note steps on to the octave or unison; in fifth species the "
     "suspension may be decorated and the leading tone is a half note. Above the cantus that "
     "is the seventh falling to the sixth, below it the second falling to the third (Fux, "
     "figures 73 and 74). Where the cantus repeats its note into the next-to-last bar no tie can "
     "prepare a dissonance over it, and the bar's downbeat holds a consonance instead.",
     "the next-to-last bar suspends a dissonance that resolves to a major sixth or a minor third, "
     "and the last note steps to the octave or unison"},
};

}  // namespace

// The view looks into an array with static storage, so it stays valid for the whole run and the
// caller owns nothing. The rows are constexpr and therefore ready before any dynamic
// initialisation, which lets another file's static table read them while it is being built. The
// whole list is handed out whatever the player's switches say; whether a rule is in force is asked
// later, through SpeciesJudge::On.
std::span<const SpeciesRule> FourthSpeciesRules() {
    // The span takes its length from the array, 13 rows for the numbers 60 to 72, so a new row
    // needs no count changed here. It does need a number of its own in FourthSpeciesRuleNumber and
    // a test in the judge: a row only describes its rule, while FourthMoves and SuspensionFaults
    // enforce it by that number and not by its place in the table.
    return kFourthSpeciesRules;
}

}  // namespace discant
