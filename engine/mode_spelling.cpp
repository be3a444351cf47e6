/*
 * Turns a problem's key, mode and cantus into letter names for pitches, and names the intervals
 * that follow from those letters. SpellingOf picks a diatonic collection as a count of fifths,
 * fills a table of twelve spellings from it, and last derives the letter steps of the 128 MIDI
 * pitches. IntervalBetween subtracts those steps for an interval's number and weighs them against
 * the semitones for its quality; the wording functions render the result. The church-mode queries
 * build a fresh spelling whenever they need one and keep nothing between calls.
 */
#include "engine/mode_spelling.h"

#include <algorithm>

#include "engine/candidates.h"
#include "model/spelling.h"

namespace discant {

namespace {

constexpr std::array<int, 7> kNaturalPc = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kSharpOrder = {3, 0, 4, 1, 5, 2, 6};  // F C G D A E B
constexpr std::array<int, 7> kFlatOrder = {6, 2, 5, 1, 4, 0, 3};   // B E A D G C F
constexpr std::string_view kLetters = "CDEFGAB";

// The built-in remainder takes the sign of its left operand, so -7 % 12 is -7; adding the modulus
// makes it 5, usable as an index or a shift count.
int Mod(int value, int modulus) {
    return ((value % modulus) + modulus) % modulus;
}

// The accidental that brings `letter` to `pc`, between -2 and +2.
int AccidentalFor(int letter, int pc) {
    int d = Mod(pc - kNaturalPc[static_cast<std::size_t>(letter)], 12);
    // Takes the short way round: letter B for pitch class 0 wraps from -11 to 1, a sharp, while
    // letter C for 11 becomes -1, a flat.
    if (d > 6) d -= 12;
    return d;
}

// The seven letters of the diatonic collection `fifths` steps from the white keys (sharps up,
// flats down), as accidentals by letter.
std::array<int, 7> CollectionAccidentals(int fifths) {
    std::array<int, 7> accidentals{};
    // Zero fifths leaves every letter natural, and counts past seven stop at one accidental per
    // letter. Two fifths up sharpens F and C.
    for (int i = 0; i < std::min(std::abs(fifths), 7); ++i) {
        if (fifths > 0)
            accidentals[static_cast<std::size_t>(kSharpOrder[static_cast<std::size_t>(i)])] = 1;
        else
            accidentals[static_cast<std::size_t>(kFlatOrder[static_cast<std::size_t>(i)])] = -1;
    }
    return accidentals;
}

std::uint16_t CollectionPcs(int fifths) {
    const auto accidentals = CollectionAccidentals(fifths);
    std::uint16_t pcs = 0;
    for (int l = 0; l < 7; ++l)
        pcs |= static_cast<std::uint16_t>(1u << Mod(kNaturalPc[static_cast<std::size_t>(l)] +
                                                        accidentals[static_cast<std::size_t>(l)],
                                                    12));
    return pcs;
}

// The collection whose major scale begins on `pc`, written with at most five flats or six sharps.
int FifthsOfMajorKey(int pc) {
    // A fifth is 7 semitones and 7 times 7 is 1 modulo 12, so multiplying by 7 turns a tonic back
    // into its count of fifths: D, 2, gives 14 and so 2 sharps; F, 5, gives 35, then 11, and so
    // -1, one flat.
    const int fifths = Mod(7 * pc, 12);
    return fifths > 6 ? fifths - 12 : fifths;
}

// The collection nearest the white keys that holds every cantus note; the white keys when none.
int FifthsHoldingCantus(const SearchProblem& problem) {
    std::uint16_t used = 0;
    for (int p = 1; p <= problem.length; ++p)
        used |= static_cast<std::uint16_t>(
            1u << PitchClass(problem.cantus[static_cast<std::size_t>(p)]));
    for (int distance = 0; distance <= 6; ++distance) {
        // Flats are tried first and win a tie; at distance six both collections hold the same
        // pitch classes and only the letters differ. An empty cantus fits at distance 0.
        for (int fifths : {-distance, distance}) {
            if ((CollectionPcs(fifths) & used) == used) return fifths;
        }
    }
    return 0;
}

// The collection of a church mode on the final: its white-key form moved there (G Dorian one
// flat), within six flats and six sharps.
int FifthsOfChurchMode(int mode, int finalPc) {
    const int fifths = Mod(7 * (finalPc - ChurchModeWhiteFinal(mode)), 12);
    return fifths > 6 ? fifths - 12 : fifths;
}

constexpr std::array<std::string_view, 16> kNumberWords = {
    "",        "unison",     "second",     "third",        "fourth", "fifth",
    "sixth",   "seventh",    "octave",     "ninth",        "tenth",  "eleventh",
    "twelfth", "thirteenth", "fourteenth", "double octave"};

}  // namespace

SpelledPitch ModeSpelling::Spell(int pitch) const {
    SpelledPitch spelled = byPitchClass[static_cast<std::size_t>(PitchClass(pitch))];
    // The octave belongs to the letter, so the accidental comes off first: pitch 59 as C flat has
    // natural 60 and is Cb4, though as B it would be B3.
    const int natural = pitch - spelled.accidental;
    spelled.octave = (natural - PitchClass(natural)) / 12 - 1;
    return spelled;
}

bool ModeSpelling::InScale(int pitch) const {
    return (scale >> PitchClass(pitch)) & 1u;
}

ModeSpelling SpellingOf(const SearchProblem& problem) {
    ModeSpelling s;
    const bool modal = problem.keyModeNumber != kMajor && problem.keyModeNumber != kMinor;
    int fifths = 0;
    if (problem.keyModeNumber == kMajor) {
        fifths = FifthsOfMajorKey(problem.keyNumber);
        s.finalPc = PitchClass(problem.keyNumber);
    } else if (problem.keyModeNumber == kMinor) {
        // A minor key shares the collection of the major key three semitones up: A, 9, gives 12,
        // which wraps to C and no accidentals.
        fifths = FifthsOfMajorKey(problem.keyNumber + 3);
        s.finalPc = PitchClass(problem.keyNumber);
    } else {
        s.finalPc = problem.length > 0
                        ? PitchClass(problem.cantus[static_cast<std::size_t>(problem.length)])
                        : 0;
        fifths = IsChurchMode(problem.keyModeNumber)
                     ? FifthsOfChurchMode(problem.keyModeNumber, s.finalPc)
                     : FifthsHoldingCantus(problem);
    }
    s.scale = CollectionPcs(fifths);
    const auto accidentals = CollectionAccidentals(fifths);
    std::array<bool, 12> spelled{};
    // The first letter given to a pitch class stays, so the order of the calls below is their
    // precedence: collection, leading tone, ficta, white keys, black keys.
    auto give = [&](int pc, int letter) {
        const auto at = static_cast<std::size_t>(Mod(pc, 12));
        if (spelled[at]) return;
        s.byPitchClass[at] = {letter, AccidentalFor(letter, pc), 0};
        spelled[at] = true;
    };
    for (int l = 0; l < 7; ++l)
        give(kNaturalPc[static_cast<std::size_t>(l)] + accidentals[static_cast<std::size_t>(l)], l);

    // The collection's major tonic lies four letters and seven semitones up per fifth: -1 gives
    // letter 3 and pitch class 5, F.
    const int ionianLetter = Mod(4 * fifths, 7);
    const int ionianPc = Mod(7 * fifths, 12);
    // When no collection holds the cantus, the final may lie outside the white keys used instead;
    // it then has no letter here, so the leading tone gets none from it and phrygian stays false.
    const int finalLetter = spelled[static_cast<std::size_t>(s.finalPc)]
                                ? s.byPitchClass[static_cast<std::size_t>(s.finalPc)].letter
                                : -1;
    s.leadingTonePc = Mod(s.finalPc - 1, 12);
    if (finalLetter >= 0) {
        s.phrygian = modal && Mod(finalLetter - ionianLetter, 7) == 2;
        // Keeping to the letter below the final can take a double sharp: in G sharp minor pitch
        // class 7 goes on F with accidental 2.
        give(s.leadingTonePc, Mod(finalLetter - 1, 7));
    }
    if (modal) {
        // With one flat the major tonic is F, so these are E flat and B flat. A leading tone
        // already on the same pitch class keeps its letter: with final B among the white keys, 10
        // stays A sharp.
        s.fictaPc = Mod(ionianPc + 10, 12);
        s.fictaPartnerPc = Mod(ionianPc + 5, 12);
        give(s.fictaPc, Mod(ionianLetter + 6, 7));
    }
    // Any other white key by its own letter, natural (F in D major, not E#); any other black key
    // as the sharp of the scale note below it, or else the flat of the one above.
    for (int l = 0; l < 7; ++l) give(kNaturalPc[static_cast<std::size_t>(l)], l);
    // The white keys are all filled by now, so only black ones can still be open and the neighbour
    // read has its letter. In C major pitch class 1 finds C natural below it and becomes C sharp.
    for (int pc = 0; pc < 12; ++pc) {
        const auto below = static_cast<std::size_t>(Mod(pc - 1, 12));
        if (spelled[below] && s.byPitchClass[below].accidental < 1) {
            give(pc, s.byPitchClass[below].letter);
        } else {
            give(pc, s.byPitchClass[static_cast<std::size_t>(Mod(pc + 1, 12))].letter);
        }
    }
    // The piece's own letters come first: a written D flat is not a C sharp.
    for (int pc = 0; pc < 12; ++pc) {
        if (((problem.writtenPcs >> pc) & 1) == 0) continue;
        const Spelling& w = problem.written[static_cast<std::size_t>(pc)];
        const auto letter = static_cast<int>(kLetters.find(w.letter));
        s.byPitchClass[static_cast<std::size_t>(pc)] = {letter, w.alter, 0};
    }
    // This must come last: Spell reads byPitchClass, which the piece's own letters have just
    // changed, and a later change would leave these steps stale. Middle C gives 0 + 7 * 5 = 35.
    for (int pitch = 0; pitch < 128; ++pitch) {
        const SpelledPitch at = s.Spell(pitch);
        s.letterSteps[static_cast<std::size_t>(pitch)] =
            static_cast<std::int16_t>(at.letter + 7 * (at.octave + 1));
    }
    return s;
}

namespace {

int LetterSteps(const ModeSpelling& spelling, int pitch) {
    if (pitch >= 0 && pitch < 128) return spelling.letterSteps[static_cast<std::size_t>(pitch)];
    const SpelledPitch spelled = spelling.Spell(pitch);
    return spelled.letter + 7 * (spelled.octave + 1);
}

}  // namespace

SpelledInterval IntervalBetween(const ModeSpelling& spelling, int a, int b) {
    const int lowPitch = std::min(a, b), highPitch = std::max(a, b);
    // Spelling can put the higher pitch on the lower letter, as B#3 (60) against Cb4 (59); the
    // clamp makes that a unison, which its one semitone then turns augmented.
    const int steps =
        std::max(0, LetterSteps(spelling, highPitch) - LetterSteps(spelling, lowPitch));
    SpelledInterval interval;
    interval.number = steps + 1;
    // Octaves and their compounds stay 8 instead of falling to 1: 7 and 14 steps both give 8,
    // while 9 steps, a tenth, give 3.
    interval.simple = steps == 0 ? 1 : (steps - 1) % 7 + 2;
    interval.semitones = highPitch - lowPitch;
    const int simpleSteps = steps % 7;
    // The natural letters counted from C form major or perfect intervals, so their table doubles
    // as the reference size. C# over F spans 4 steps and 8 semitones against an expected 7, hence
    // augmented.
    const int expected = kNaturalPc[static_cast<std::size_t>(simpleSteps)] + 12 * (steps / 7);
    const int difference = interval.semitones - expected;
    const bool perfectKind = simpleSteps == 0 || simpleSteps == 3 || simpleSteps == 4;
    if (perfectKind) {
        interval.quality = difference == 0  ? Quality::Perfect
                           : difference > 0 ? Quality::Augmented
                                            : Quality::Diminished;
    } else {
        interval.quality = difference == 0    ? Quality::Major
                           : difference == -1 ? Quality::Minor
                           : difference > 0   ? Quality::Augmented
                                              : Quality::Diminished;
    }
    const int s = interval.simple;
    // A perfect fourth has perfect quality but is left out, so it counts as a dissonance here.
    interval.perfectConsonance =
        interval.quality == Quality::Perfect && (s == 1 || s == 5 || s == 8);
    const bool imperfect = interval.quality == Quality::Major || interval.quality == Quality::Minor;
    interval.consonance = interval.perfectConsonance || (imperfect && (s == 3 || s == 6));
    return interval;
}

std::string IntervalWords(const SpelledInterval& interval) {
    const int n = interval.number;
    // The word table ends at 15, the double octave; a major seventeenth has simple number 3 and
    // becomes "major compound third".
    std::string number =
        n < static_cast<int>(kNumberWords.size())
            ? std::string(kNumberWords[static_cast<std::size_t>(n)])
            : "compound " +
                  std::string(kNumberWords[static_cast<std::size_t>(interval.SimpleNumber())]);
    const bool plainPerfect =
        interval.quality == Quality::Perfect && (n == 1 || interval.SimpleNumber() == 8);
    if (plainPerfect) return number;
    switch (interval.quality) {
        case Quality::Diminished:
            return "diminished " + number;
        case Quality::Minor:
            return "minor " + number;
        case Quality::Perfect:
            return "perfect " + number;
        case Quality::Major:
            return "major " + number;
        case Quality::Augmented:
            return "augmented " + number;
    }
    return number;
}

std::string WithArticle(const std::string& words) {
    // Interval words begin with a vowel sound only where they begin with a vowel letter
    // ("an octave", "a unison").
    const bool vowel =
        !words.empty() && std::string_view("aeio").find(words.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + words;
}

std::string IntervalWithArticle(const SpelledInterval& interval) {
    return WithArticle(IntervalWords(interval));
}

std::string IntervalLabelOf(const SpelledInterval& interval) {
    // Indexed by the enum's value, so the letters must keep the order in which Quality is
    // declared. The simple number is one digit, which holds the label to three characters.
    constexpr std::string_view kQualityLetters = "dmPMA";
    std::string label(1, kQualityLetters[static_cast<std::size_t>(interval.quality)]);
    label += std::to_string(interval.SimpleNumber());
    label += ' ';
    return label;
}

Spelling WrittenSpelling(const ModeSpelling& spelling, int pitch) {
    const SpelledPitch spelled = spelling.Spell(pitch);
    return {kLetters[static_cast<std::size_t>(spelled.letter)],
            static_cast<std::int8_t>(spelled.accidental)};
}

std::string SpelledName(const ModeSpelling& spelling, int pitch) {
    const SpelledPitch spelled = spelling.Spell(pitch);
    std::string name(1, kLetters[static_cast<std::size_t>(spelled.letter)]);
    if (spelled.accidental > 0) name.append(static_cast<std::size_t>(spelled.accidental), '#');
    if (spelled.accidental < 0) name.append(static_cast<std::size_t>(-spelled.accidental), 'b');
    return name + std::to_string(spelled.octave);
}

std::optional<std::int16_t> ChurchModeOf(const SearchProblem& problem) {
    if (problem.keyModeNumber == kMajor || problem.keyModeNumber == kMinor) return std::nullopt;
    if (IsChurchMode(problem.keyModeNumber)) return problem.keyModeNumber;
    const ModeSpelling spelling = SpellingOf(problem);
    // Compares sets of pitch classes and returns the first mode that matches. A cantus ending on G
    // in the one-flat collection matches Dorian, whose form on G also has one flat.
    for (std::int16_t mode = kDorian; mode < kKeyModes; ++mode) {
        if (CollectionPcs(FifthsOfChurchMode(mode, spelling.finalPc)) == spelling.scale)
            return mode;
    }
    return std::nullopt;
}

std::string ModeName(const SearchProblem& problem) {
    const ModeSpelling spelling = SpellingOf(problem);
    // Pitches 60 to 71 have a one-digit octave however they are spelled, so cutting one character
    // leaves just letter and accidentals.
    std::string name = SpelledName(spelling, spelling.finalPc + 60);
    name.resize(name.size() - 1);  // the octave
    return name + " " + std::string(KeyModeDisplayName(problem.keyModeNumber));
}

std::optional<std::string> CantusOutsideMode(const SearchProblem& problem) {
    if (!IsChurchMode(problem.keyModeNumber)) return std::nullopt;
    const ModeSpelling spelling = SpellingOf(problem);
    // Stops at the first foreign note; the cantus counts from 1, so the index is also the bar
    // number in the message.
    for (int b = 1; b <= problem.length; ++b) {
        const int pitch = problem.cantus[static_cast<std::size_t>(b)];
        if (spelling.InScale(pitch)) continue;
        return "the cantus's " + SpelledName(spelling, pitch) + " in bar " + std::to_string(b) +
               " is not a note of " + ModeName(problem) +
               "; choose another mode, or Modal for the mode its notes make";
    }
    return std::nullopt;
}

}  // namespace discant
