// The second- and third-species rules of the Textbook rulebook, as Fux and the books after him
// teach them. Where the authorities differ the rule is a switch, and its words say which way the
// default goes and whose reading that is: the defaults accept Fux's own examples.

#include "engine/species/species_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/rule_catalogue.h"
#include "engine/species/fifth_species_rules.h"
#include "engine/species/fourth_species_rules.h"

namespace discant {

namespace {

using enum RuleFamily;
using enum RuleRole;

constexpr std::uint8_t kSecond = 1 << 2;
constexpr std::uint8_t kThird = 1 << 3;
constexpr std::uint8_t kBoth = kSecond | kThird;
// The rules that fourth and fifth species keep: the opening, the close, the crossing, the mode, the
// melody, and the barline where a tie breaks.
constexpr std::uint8_t kFourth = 1 << 4;
constexpr std::uint8_t kFifth = 1 << 5;
constexpr std::uint8_t kKept = kBoth | kFourth | kFifth;
// The weak beats' dissonances, which fifth species treats as second and third species do.
constexpr std::uint8_t kPassing = kBoth | kFifth;

constexpr SpeciesRule kSpeciesRules[] = {
    {kSpDownbeatConsonant, Harmonic, Requires, kBoth, true, "spDownbeatConsonant",
     "consonant downbeats",
     "The note on each downbeat is a consonance with the cantus: a unison, third, fifth, sixth "
     "or octave, or the same an octave higher. The fourth counts as a dissonance.",
     "a downbeat must be consonant"},
    {kSpWeakDissonancePasses, Harmonic, Requires, kPassing, true, "spPassingDissonance",
     "dissonances pass by step",
     "A note off the downbeat may be a dissonance only as a passing note: reached by a step and "
     "left by a step the same way, filling in a third. (The neighbour note and the cambiata, when "
     "they are switched on, are the other ways.)",
     "a dissonance on a weak beat must pass by step"},
    {kSpNeighbourNotes, Harmonic, Allows, kPassing, false, "spNeighbourNotes", "neighbour notes",
     "A dissonance off the downbeat may also be a neighbour note: a step away from a note and "
     "straight back to it. Off by default: Fux's examples use only passing dissonances; later "
     "books (Salzer and Schachter, Kennan) allow the lower neighbour.",
     "a neighbour note returns by step to the note it left"},
    {kSpCambiata, Harmonic, Allows, kThird, true, "spCambiata", "the cambiata",
     "In third species a dissonant second quarter may be the cambiata: reached by a step down, "
     "left by a leap of a third down, and the next note a step up (Fux, figure 55, bar 3: "
     "E5-D5-B4-C5). At the cadence the same figure may close in on the leading tone (C#-A-B-C#).",
     "a cambiata is reached by a step down, leaps a third down and then steps up"},
    {kSpBeginPerfect, Harmonic, Requires, kKept, true, "spBeginPerfect",
     "begin on a perfect consonance",
     "The first note, on the downbeat or after the opening rest, makes a perfect consonance with "
     "the cantus: above it a unison, fifth or octave; below it a unison or octave, since a fifth "
     "below would set another final under the mode.",
     "the first note makes a unison, fifth or octave with the cantus (below: a unison or octave)"},
    {kSpEndOnOctave, Harmonic, Requires, kKept, true, "spEndOnOctave", "end on a unison or octave",
     "The last bar is one whole note making a unison or an octave with the final of the cantus.",
     "the last note makes a unison or an octave with the cantus"},
    {kSpNoDownbeatUnison, Harmonic, Requires, kKept, true, "spNoDownbeatUnison",
     "no unison on a downbeat between the ends",
     "Between the first and the last bar no downbeat is a unison: the voices would melt into one "
     "where the bar is heard most. Off the beat a passing unison is allowed, as Fux writes it.",
     "a unison belongs on a downbeat only in the first and the last bar"},
    {kSpNoParallelAcrossBar, VoiceLeading, Requires, kKept, true, "spNoParallelAcrossBar",
     "no parallel fifths or octaves across the barline",
     "From the last note of a bar into the next downbeat, both voices moving the same way, two "
     "fifths or two octaves (unisons, twelfths and double octaves alike) must not follow.",
     "no two fifths or octaves follow across the barline in similar motion"},
    {kSpNoSteppedDownbeatParallels, VoiceLeading, Requires, kSecond, true,
     "spNoSteppedDownbeatParallels", "no downbeat fifths or octaves joined by a step",
     "In second species two fifths or two octaves on successive downbeats, in similar motion, "
     "are as bad as plain parallels when the half note between them moves only by step. A leap "
     "of a fourth or more in between breaks them up: Fux writes such pairs (figures 36, 40, "
     "42).",
     "fifths or octaves on successive downbeats need a leap of a fourth or more between them"},
    {kSpNoDownbeatParallels, VoiceLeading, Requires, kBoth, false, "spNoDownbeatParallels",
     "no fifths or octaves on successive downbeats",
     "The strict reading: no two fifths or octaves on successive downbeats in similar motion, "
     "whatever comes between. Off by default: Fux writes downbeat octaves a bar apart in third "
     "species (figures 55, 57) and breaks second-species ones by a leap; the modern books "
     "(Salzer and Schachter) forbid them.",
     "no fifths or octaves on successive downbeats in similar motion"},
    {kSpNoHiddenPerfect, VoiceLeading, Requires, kKept, true, "spNoHiddenPerfect",
     "no hidden fifths or octaves onto a downbeat",
     "Both voices moving the same way into a fifth or an octave on a downbeat hollow out the "
     "sound, as in first species; reach a perfect interval on the beat by contrary or oblique "
     "motion.",
     "a perfect interval on a downbeat is reached by contrary or oblique motion"},
    {kSpStayOnSide, Harmonic, Requires, kKept, true, "spStayOnSide",
     "no crossing on the beat, within a twelfth",
     "On each downbeat the counterpoint stands on its own side of the cantus (or on its note), "
     "and always within a twelfth of it, so that each line stays clear and both sound as one "
     "texture. Off the beat it may cross for a moment, by a third at most, as Fux's own line "
     "does (figure 55, bar 9).",
     "the counterpoint stays on its side of the cantus on the beat, crosses by a third at most "
     "off it, and stays within a twelfth"},
    {kSpStayInMode, Melodic, Requires, kKept, true, "spStayInMode", "stay in the mode",
     "The counterpoint keeps to the notes of the mode; B flat may stand for B in the church "
     "modes. The next-to-last bar raises the leading tone (C# in D, G# in A), and with it the "
     "sixth degree that rises to it (F# before G# in A), as the cadence's run of quarters "
     "needs; Phrygian raises nothing.",
     "the counterpoint keeps to the mode (the leading tone only in the next-to-last bar)"},
    {kSpCadence, Harmonic, Requires, kBoth, true, "spCadence", "the cadence",
     "The last note of the next-to-last bar is the leading tone's interval: a major sixth "
     "opening to the octave, or a minor third (tenth) closing to the unison (octave), both voices "
     "moving by step. In second species the bar holds two half notes; in third species its four "
     "quarters run by step into the leading tone, or take the cambiata formula (C#-A-B-C# "
     "before D).",
     "the piece closes on the leading tone: a major sixth to the octave or a minor third to the "
     "unison, the last bar's quarters running by step or taking the cambiata formula"},
    {kSpNoRepeatedNote, Melodic, Requires, kKept, true, "spNoRepeatedNote", "no repeated notes",
     "The counterpoint does not strike the same note twice in a row: in second species the weak "
     "half never repeats the downbeat, and a repeated quarter stalls the line.",
     "the counterpoint never repeats a note"},
    {kSpNoAugmentedLeaps, Melodic, Requires, kKept, true, "spNoAugmentedLeaps",
     "no augmented or diminished leaps",
     "The counterpoint never moves by an augmented or diminished interval, the tritone included: "
     "such steps are hard to sing in tune.",
     "the counterpoint never moves by an augmented or diminished interval"},
    {kSpNoWideLeaps, Melodic, Requires, kKept, true, "spNoWideLeaps",
     "no leap of a seventh or beyond an octave",
     "The counterpoint never leaps a seventh or more than an octave.",
     "the counterpoint never leaps a seventh or more than an octave"},
    {kSpRecoverLeaps, Melodic, Requires, kKept, true, "spRecoverLeaps",
     "recover leaps beyond a fifth",
     "After a leap of a sixth or an octave the counterpoint turns back, by a step or a smaller "
     "leap.",
     "after a leap beyond a fifth the counterpoint turns back"},
    {kSpTwoLeapsInOctave, Melodic, Requires, kKept, true, "spTwoLeapsInOctave",
     "two leaps one way span an octave at most",
     "Two leaps in the same direction together span no more than an octave.",
     "two leaps the same way span no more than an octave"},
    {kSpOpeningRest, Melodic, Allows, kBoth, true, "spOpeningRest", "an opening rest",
     "The counterpoint may open with a rest of its own note's length (a half rest in second "
     "species, a quarter rest in third) and enter on the weak beat; it rests nowhere else.",
     "the counterpoint rests only before its first note, where the opening rest is allowed"},
};

// The first species' melodic rules (30-38) read the later species' lines too, with their own
// switch and words (the catalogue's); here is which species each governs and how it reads them.
// They read the notes struck, a tie being no new note and a rest no note.
struct MelodicReading {
    int number;
    std::uint8_t species;
    std::string_view words;  // how the rule reads the later species, for a student
};
constexpr std::uint8_t kLater = kBoth | kFourth | kFifth;
constexpr MelodicReading kMelodicReadings[] = {
    {30, kLater,
     "In second to fifth species it reads the notes struck: a note tied or held on is sung once."},
    {31, kLater, "In second to fifth species it reads the notes struck, from turn to turn."},
    {32, kLater,
     "In second to fifth species it counts the notes struck: a note tied over the barline is "
     "sung once."},
    {33, kLater,
     "In second to fifth species it counts the notes struck: a note tied over the barline is "
     "sung once."},
    {34, kLater, "In second to fifth species it reads the notes struck, eighths included."},
    // On by default, in second and third species it would refuse Fux's own lines. The florid
    // line leaves it out too: its moves are known only at the end, and counting them against
    // the leaps multiplies the states a model line is drawn over past any waiting a student
    // would bear; the fifth species' own rules and the model style keep its leaps in check.
    {35, kFourth,
     "In fourth species it counts the moves between the notes struck. Second and third species "
     "leave it out: Fux's half notes leap in two moves of three (figure 35), and his quarters "
     "take three leaps in a row (figure 56); so does the florid line of fifth species."},
    {36, kLater, "In second to fifth species it spans every note struck."},
    {37, kLater,
     "In second to fifth species it reads the move across the barline into a note struck on the "
     "downbeat, as the parallels are read (rule 47)."},
    {38, kLater,
     "In second to fifth species it reads every move between notes struck; in third species the "
     "cadence's formula may leave the leading tone by a third down and come back to it "
     "(C#-A-B-C#-D)."},
};
static_assert(std::size(kMelodicReadings) == kLastMelodicRule - kFirstMelodicRule + 1);

SpeciesRule MelodicRule(const MelodicReading& reading) {
    const RuleEntry& entry = *FindRule(Rulebook::Textbook, reading.number);
    // The catalogue's explanation and how the rule reads the later species, kept for the
    // program's life as the other rules' words are.
    static std::vector<std::string> explanations(std::size(kMelodicReadings));
    std::string& explanation =
        explanations[static_cast<std::size_t>(reading.number - kFirstMelodicRule)];
    explanation = std::string(entry.explanation) + " " + std::string(reading.words);
    return {entry.number,    entry.family,    entry.role,
            reading.species, entry.defaultOn, entry.identifier,
            entry.meaning,   explanation,     entry.fault.empty() ? entry.meaning : entry.fault};
}

}  // namespace

std::span<const SpeciesRule> SpeciesRules() {
    // The first species' melodic rules come first; the later species' rules (60-79) keep tables
    // of their own and follow these.
    static const std::vector<SpeciesRule> all = [] {
        std::vector<SpeciesRule> rules;
        for (const MelodicReading& reading : kMelodicReadings)
            rules.push_back(MelodicRule(reading));
        rules.insert(rules.end(), std::begin(kSpeciesRules), std::end(kSpeciesRules));
        const auto fourth = FourthSpeciesRules();
        rules.insert(rules.end(), fourth.begin(), fourth.end());
        const auto fifth = FifthSpeciesRules();
        rules.insert(rules.end(), fifth.begin(), fifth.end());
        return rules;
    }();
    return all;
}

const SpeciesRule* FindSpeciesRule(int number) {
    const auto rules = SpeciesRules();
    const auto* it = std::find_if(rules.data(), rules.data() + rules.size(),
                                  [number](const SpeciesRule& r) { return r.number == number; });
    return it == rules.data() + rules.size() ? nullptr : it;
}

std::string_view LaterSpeciesReading(int number) {
    for (const MelodicReading& reading : kMelodicReadings)
        if (reading.number == number) return reading.words;
    return {};
}

bool Governs(const SpeciesRule& rule, int species) {
    return species >= 2 && species <= kLastSpecies && (rule.species >> species & 1) != 0;
}

void PutSpeciesDefaults(RuleSwitchSet& rules) {
    for (const SpeciesRule& rule : SpeciesRules())
        rules[static_cast<std::size_t>(rule.number)] = rule.defaultOn ? 1 : 0;
}

}  // namespace discant
