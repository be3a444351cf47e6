// The Textbook rulebook: strict two-voice first species with the counterpoint above or below the
// cantus, as Fux and the standard texts after him teach it. Intervals are judged by their
// spelling; below, the few rules that ask something else of the lower voice say so.

#include <algorithm>
#include <cstdlib>
#include <span>

#include "engine/candidates.h"
#include "engine/classic_rules.h"
#include "engine/mode_spelling.h"
#include "engine/rule_tests.h"
#include "model/spelling.h"

namespace discant {

namespace {

using enum RuleFamily;
using enum RuleLooks;
using enum RuleWhere;

constexpr Rulebook kBook = Rulebook::Textbook;

// The arguments change places on the way to Against, which takes the position first. Positions
// count from 1, as in f.b.
SpelledInterval HarmonyAt(const NoteFacts& f, int soprano, int position) {
    return f.Against(position, soprano);
}
SpelledInterval HarmonyNow(const NoteFacts& f) {
    return HarmonyAt(f, f.x, f.b);
}

// Gives -1, 0 or 1, so directions can be compared for equality and reversed with a minus.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Both voices move, the same way.
bool Similar(const NoteFacts& f) {
    // The test for 0 matters: without it two voices both standing still would count as moving
    // together. It reads the note before, so it has meaning only from the second note on.
    const int s = Sign(f.x - f.prev1);
    return s != 0 && s == Sign(f.Cf(f.b) - f.Cf(f.b - 1));
}

// Perfect intervals by kind: the unison and octave are one kind, the fifth another.
int PerfectKind(const SpelledInterval& interval) {
    // 0 stands for "not perfect", so callers must rule it out before they compare two kinds. A
    // twelfth has the simple number 5 and counts with the fifth.
    if (!interval.IsPerfectConsonance()) return 0;
    return interval.SimpleNumber() == 5 ? 5 : 8;
}

// Both voices move the same way into a perfect interval, after one of the same kind (parallel) or
// of another (hidden).
bool SimilarIntoPerfect(const NoteFacts& f, bool sameKindBefore) {
    // The flag chooses the rule: true finds parallels, false hidden perfects, and one motion
    // cannot be both. Cantus 60 to 62 under 67 to 69 is fifth to fifth, a parallel; under 64 to 69
    // it is third to fifth, a hidden one.
    const int kind = PerfectKind(HarmonyNow(f));
    if (kind == 0 || !Similar(f)) return false;
    return (PerfectKind(HarmonyAt(f, f.prev1, f.b - 1)) == kind) == sameKindBefore;
}

// Minor and major thirds share one kind, and so do the sixths, because the number is returned and
// not the quality. 0 covers dissonances and perfect intervals alike.
int ImperfectKind(const SpelledInterval& interval) {
    if (!interval.IsConsonance() || interval.IsPerfectConsonance()) return 0;
    return interval.SimpleNumber();
}

// Counted in semitones: a whole step of 2 is no leap, a minor third of 3 is. An augmented second,
// also 3, counts as a leap here whatever its spelling.
bool IsLeap(int from, int to) {
    return std::abs(to - from) >= 3;
}

// Pitches are MIDI numbers, never negative: the remainder is the pitch class.
bool Pc(int pitch, int pc) {
    // A negative pc stands for a note the mode does not have and matches nothing, so callers need
    // no test of their own.
    return pitch > kNoNote && pc >= 0 && pitch % 12 == pc;
}

// The climax sung again: the last time the highest note comes.
int RepeatedClimax(std::span<const std::int16_t> soprano, int) {
    // The answer counts from 1, as positions do: in 62, 69, 67, 69, 65 it is 4. The line must not
    // be empty, since an empty span has no maximum. The position passed in is not needed.
    const auto highest = std::ranges::max(soprano);
    int at = 0;
    for (std::size_t i = 0; i < soprano.size(); ++i)
        if (soprano[i] == highest) at = static_cast<int>(i) + 1;
    return at;
}

// The sixth degree of Minor raised, a whole step below the leading tone.
int RaisedSixth(const ModeSpelling& spelling) {
    // Nine semitones above the final: for a final of pitch class 9, A, (9 + 9) % 12 is 6, F sharp.
    return (spelling.finalPc + 9) % 12;
}

// A candidate's place in the range, for a memory; a checked note outside the range is pinned to
// its end.
int Slot(int pitch) {
    // The clamp keeps the packed memories in their bits for any pitch; two notes beyond the same
    // end share one place.
    return std::clamp(pitch - RND_MIN, 0, kCandidates - 1);
}

// Both sizes are in semitones: 6 is the tritone however it is spelled, and 16 is the major tenth,
// the widest range allowed.
constexpr int kTritone = 6;
constexpr int kTenth = 16;

// Memory: how far the line has come from where its present direction began (past a tritone it
// can only go further, so all such distances are one) and the direction (1 up, 2 down, 0 none
// yet). A turn, and the last note, close an outline that must not be a tritone.
constexpr MemoryStep kTurningPoints = [](const NoteFacts& f, int memory) {
    // The first note starts with no distance and no direction. The 65, 67, 69, 71 that follow
    // build up distances of 2, 4 and 6.
    if (f.b == 1) return 0;
    int reach = memory >> 2, direction = memory & 3;
    const int step = f.x > f.prev1 ? 1 : f.x < f.prev1 ? 2 : 0;
    if (step != 0 && direction != 0 && step != direction) {
        // Only a distance of exactly six is a fault, and only once the outline is closed. After
        // 65, 67, 69, 71 a fall to 69 breaks the rule, while a rise to 72 makes the distance 7 and
        // passes.
        if (reach == kTritone) return kBroken;
        reach = 0;  // the turn begins a new outline
    }
    // A repeated note keeps the old direction, so standing still neither turns the line nor ends
    // its outline.
    if (step != 0) direction = step;
    // The move into this note is added after any reset, so a new outline starts with the turning
    // note itself. The cap of 7 keeps the number of states small.
    reach = std::min(reach + std::abs(f.x - f.prev1), kTritone + 1);
    // The final closes the outline without a turn, so it needs a test of its own.
    if (f.b == f.problem.length && reach == kTritone) return kBroken;
    return (reach << 2) | direction;
};

// A run's count once the notes left are too few for it to reach its bound: 0, so that the search
// counts the lines that can no longer break the rule as one.
int RunWhileItMatters(const NoteFacts& f, int run, int bound) {
    // With a bound of 4 and a run of 2, two more notes are needed; if only one is left, the run is
    // forgotten. This changes no verdict, it only lets states merge.
    return f.problem.length - f.b < bound - run ? 0 : run;
}

// Memory: how many times running the note before was sung again.
constexpr MemoryStep kRepeatRun = [](const NoteFacts& f, int run) {
    // The run counts repetitions and not notes: 67 sung four times gives 0, 1, 2 and then kBroken,
    // so three in a row are still allowed.
    if (f.b == 1 || f.x != f.prev1) return 0;
    return run + 1 >= 3 ? kBroken : RunWhileItMatters(f, run + 1, 3);
};

// Memory: the step into the note before (plus 32; 0 before the second note) and, in bit 6,
// whether that step went back to the note before it.
constexpr MemoryStep kSwinging = [](const NoteFacts& f, int memory) {
    if (f.b == 1) return 0;
    // The clamp makes step + 32 fall between 1 and 63. That fits in six bits and leaves 0 free to
    // mean that there was no step yet.
    const int step = std::clamp(f.x - f.prev1, -31, 31);
    const int before = (memory & 63) - 32;
    // A step goes back when it exactly undoes the one before. A repeated note does not, and it
    // also clears the mark, so the swing has to start afresh after it.
    const bool back = (memory & 63) != 0 && step != 0 && step == -before;
    // One return is a neighbour note, two in succession are the swing. For 69, 71, 69, 71 the
    // memory runs 0, 34, 94 and then breaks: 94 is 30, a step of -2, with bit 6 set.
    if (back && (memory & 64) != 0) return kBroken;
    return (step + 32) | (back ? 64 : 0);
};

// Memory: how many more leaps the line may take (bits 0-3), never more than moves remain, so
// that lines whose leaps can no longer break the bound share their states; and the leaps running
// (bits 4-5).
constexpr MemoryStep kLeapShare = [](const NoteFacts& f, int memory) {
    // This counts moves still to come as well as notes, since each later note brings one move.
    const int remaining = f.problem.length - f.b;
    // Half of the length - 1 moves, rounded down: a line of 11 notes has 10 moves and starts with
    // 5 leaps to spend. The number has to fit in four bits, so at most 15, which holds for lines
    // of up to 32 notes.
    if (f.b == 1) return std::min((f.problem.length - 1) / 2, remaining);
    int spare = memory & 15, running = memory >> 4;
    if (IsLeap(f.prev1, f.x)) {
        --spare;
        ++running;
    } else {
        running = 0;
    }
    // Tested before the cap below, so that a leap the line could not afford shows as a negative
    // number and is not smoothed over.
    if (running > 3 || spare < 0) return kBroken;
    // Spare leaps beyond the moves left can never be used up; dropping them makes lines with
    // different pasts share a state.
    spare = std::min(spare, remaining);
    // Leaps running matter only while enough may still come to make four in a row.
    if (spare < 4 - running) running = 0;
    return spare | (running << 4);
};

// Three leaps in a row are allowed and the fourth breaks the rule, so the memory needs the values
// 0 to 3, two bits.
constexpr int kMostLeapsRunning = 3;

// Rule 35 read as a tally of leaps, at most half the moves, and the leaps running as its memory.
constexpr LineTally kLeapTally{
    .rest =
        [](const NoteFacts& f, int running) {
            // Only the run of leaps is kept here; the total is left to `happens` and `most`. Both
            // readings of rule 35 must give the same verdict, so a change to one, such as what
            // counts as a leap, belongs in the other too.
            if (f.b == 1 || !IsLeap(f.prev1, f.x)) return 0;
            // `running` is the run before this leap: at 3, this one would be the fourth.
            if (running >= kMostLeapsRunning) return kBroken;
            return RunWhileItMatters(f, running + 1, kMostLeapsRunning + 1);
        },
    .restBits = 2,
    .happens = [](const NoteFacts& f) { return f.b > 1 && IsLeap(f.prev1, f.x); },
    .most = [](const SearchProblem& p) { return (p.length - 1) / 2; },
};

// Memory: the lowest note so far (its slot, bits 0-5) and the span above it (bits 6-10).
constexpr MemoryStep kRange = [](const NoteFacts& f, int memory) {
    // The first note is both lowest and highest, so the span in the upper bits is 0.
    if (f.b == 1) return Slot(f.x);
    // The highest note is not stored but rebuilt from the lowest and the span. After 62, 69 the
    // span is 7; a following 60 gives lowest 60 and span 9.
    const int lowest = RND_MIN + (memory & 63), highest = lowest + (memory >> 6);
    const int low = std::min(lowest, f.x), high = std::max(highest, f.x);
    // This test must come before the packing: it holds the span to 16, which fits in the five bits
    // set aside for it.
    if (high - low > kTenth) return kBroken;
    return Slot(low) | ((high - low) << 6);
};

// The limit is in notes, so three thirds in a row make two parallel moves, and the fourth third
// breaks the rule.
constexpr int kParallelRunLimit = 3;

// Memory: how many notes the current run of parallel thirds (or sixths) has reached.
constexpr MemoryStep kParallelRun = [](const NoteFacts& f, int run) {
    // Measured by number only, so a minor third followed by a major one continues the run.
    const int kind = ImperfectKind(HarmonyNow(f));
    // A perfect interval or a dissonance ends the run altogether, while a third after a sixth
    // starts a new one at 1.
    if (kind == 0) return 0;
    // The run starts over when the voices do not move the same way, even if one third follows
    // another. The first note is tested before the rest, because the other tests read the note
    // before it.
    if (f.b == 1 || !Similar(f) || ImperfectKind(HarmonyAt(f, f.prev1, f.b - 1)) != kind)
        run = 0;
    else if (run >= kParallelRunLimit)
        return kBroken;
    // The present note is counted in: parallel thirds give 1, 2, 3 and then kBroken. The bound is
    // one above the limit, since the rule breaks at the fourth note.
    return RunWhileItMatters(f, run + 1, kParallelRunLimit + 1);
};

// Memory: the highest note so far, doubled, plus one once it has come twice.
constexpr MemoryStep kSingleClimax = [](const NoteFacts& f, int memory) {
    // There is no branch for the first note: from a starting memory of 0 any pitch above 0 counts
    // as a new highest note.
    const int highest = memory >> 1;
    int next = memory;
    // A higher note clears the mark, for the earlier climax, repeated or not, is a climax no
    // longer.
    if (f.x > highest)
        next = f.x << 1;
    else if (f.x == highest)
        next = memory | 1;
    if (f.b == f.problem.length && (next & 1)) return kBroken;
    return next;
};

// The cheap range rules come first: the search spells only the notes they leave.
constexpr RuleEntry kTextbook[] = {
    {.rulebook = kBook,
     .number = 22,
     .family = Harmonic,
     .identifier = "tbNoCrossing",
     .meaning = "no crossing of voices",
     .explanation = "The soprano stays above the cantus (or on its note); crossed voices blur "
                    "which line is which.",
     .defaultOn = true,
     .looks = Note,
     .where = Everywhere,
     .note =
         [](const NoteFacts& f) { return f.problem.below ? f.x <= f.Cf(f.b) : f.x >= f.Cf(f.b); },
     .fault = "the soprano must stay above the cantus",
     .below = {.meaning = {},
               .explanation = "The counterpoint stays below the cantus (or on its note); crossed "
                              "voices blur which line is which.",
               .fault = "the counterpoint must stay below the cantus"}},
    {.rulebook = kBook,
     .number = 23,
     .family = Harmonic,
     .identifier = "tbWithinTwelfth",
     .meaning = "at most a twelfth apart",
     .explanation = "The voices stay within a twelfth of each other, so that they sound as one "
                    "texture.",
     .defaultOn = true,
     .looks = Note,
     .where = Everywhere,
     .note = [](const NoteFacts& f) { return std::abs(f.x - f.Cf(f.b)) <= 19; },
     .fault = "the voices must stay within a twelfth of each other"},
    {.rulebook = kBook,
     .number = 21,
     .family = Harmonic,
     .identifier = "tbConsonancesOnly",
     .meaning = "only consonances",
     .explanation = "Against the cantus the soprano sings only consonances: the unison, minor and "
                    "major thirds, the perfect fifth, minor and major sixths, the octave, and the "
                    "same an octave higher. The fourth is a dissonance in two voices, and so are "
                    "the augmented and diminished intervals, judged by their spelling.",
     .defaultOn = true,
     .looks = Note,
     .where = Everywhere,
     .note = [](const NoteFacts& f) { return HarmonyNow(f).IsConsonance(); },
     .fault = "only consonances may sound against the cantus: unisons, thirds, fifths, sixths "
              "and octaves"},
    {.rulebook = kBook,
     .number = 1,
     .family = Harmonic,
     .identifier = "tbBeginPerfect",
     .meaning = "begin on a unison, fifth or octave",
     .explanation = "The first note makes a perfect consonance with the cantus, a unison, fifth "
                    "or octave, so that the mode is clear from the start.",
     .defaultOn = true,
     .looks = Note,
     .where = First,
     .note =
         [](const NoteFacts& f) {
             // Below the cantus only kind 8, the unison and octave, will do; above it the fifth is
             // admitted as well.
             return f.problem.below ? PerfectKind(HarmonyNow(f)) == 8
                                    : HarmonyNow(f).IsPerfectConsonance();
         },
     .fault = "the first interval must be a unison, a fifth or an octave",
     .below = {.meaning = "begin on a unison or octave",
               .explanation = "Below the cantus the first note makes a unison or an octave with "
                              "it: a fifth below would set another final under the mode.",
               .fault = "the first interval must be a unison or an octave"}},
    {.rulebook = kBook,
     .number = 6,
     .family = Harmonic,
     .identifier = "tbEndOnOctave",
     .meaning = "end on a unison or octave",
     .explanation = "The last note makes an octave with the cantus: the piece comes to rest on "
                    "the final, above it (the cadence, rule 24, rises to it from below).",
     .defaultOn = true,
     .looks = Note,
     .where = Last,
     .note = [](const NoteFacts& f) { return PerfectKind(HarmonyNow(f)) == 8; },
     .fault = "the last interval must be an octave",
     .below = {.meaning = {},
               .explanation = "The last note makes a unison or an octave with the cantus: the "
                              "piece comes to rest on the final.",
               .fault = "the last interval must be a unison or an octave"}},
    {.rulebook = kBook,
     .number = 20,
     .family = Harmonic,
     .identifier = "tbNoMiddleUnison",
     .meaning = "no unison between the ends",
     .explanation = "The unison belongs to the first and the last note only; in between, the two "
                    "voices would melt into one.",
     .defaultOn = true,
     .looks = Note,
     .where = Middle,
     .note = [](const NoteFacts& f) { return f.x != f.Cf(f.b); },
     .fault = "a unison may stand only at the first and the last note"},
    {.rulebook = kBook,
     .number = 26,
     .family = VoiceLeading,
     .identifier = "tbNoParallelPerfect",
     .meaning = "no parallel fifths or octaves",
     .explanation = "Parallel fifths or octaves make the two voices sound like one. Unisons, "
                    "twelfths and double octaves count as well. Contrary motion from a perfect "
                    "interval to one of its kind (a fifth to a twelfth) is rule 37's, in the "
                    "Strict set.",
     .defaultOn = true,
     .looks = Motion,
     .where = AfterFirst,
     .note = [](const NoteFacts& f) { return !SimilarIntoPerfect(f, true); },
     .fault = "two perfect intervals of one kind must not follow in similar motion"},
    {.rulebook = kBook,
     .number = 27,
     .family = VoiceLeading,
     .identifier = "tbNoHiddenPerfect",
     .meaning = "no hidden fifths or octaves",
     .explanation = "Both voices moving the same way into a fifth or an octave (hidden fifths or "
                    "octaves) hollow out the sound; reach a perfect interval by contrary or "
                    "oblique motion, though not from one of its own kind (rule 37, Strict).",
     .defaultOn = true,
     .looks = Motion,
     .where = AfterFirst,
     .note = [](const NoteFacts& f) { return !SimilarIntoPerfect(f, false); },
     .fault = "a perfect interval must be reached by contrary or oblique motion"},
    {.rulebook = kBook,
     .number = 29,
     .family = VoiceLeading,
     .identifier = "tbThreeParallelThirds",
     .meaning = "at most three parallel thirds or sixths",
     .explanation = "No more than three thirds (or three sixths) in a row in parallel motion: "
                    "longer runs take away the independence of the voices.",
     .defaultOn = true,
     .looks = WholeLine,
     .where = Everywhere,
     .memory = kParallelRun,
     .memoryBits = 2,
     .fault = "no more than three parallel thirds or sixths may follow in a row"},
    {.rulebook = kBook,
     .number = 15,
     .family = Melodic,
     .identifier = "tbNoLeapBeyondOctave",
     .meaning = "no leap beyond an octave",
     .explanation = "The soprano never leaps more than an octave.",
     .defaultOn = true,
     .looks = Step,
     .where = AfterFirst,
     .pair = [](int earlier, int later) { return std::abs(later - earlier) <= 12; },
     .fault = "the soprano must not leap more than an octave"},
    {.rulebook = kBook,
     .number = 17,
     .family = Melodic,
     .identifier = "tbNoSevenths",
     .meaning = "no leap of a seventh",
     .explanation = "The soprano never leaps a seventh: it is hard to sing and sounds like a "
                    "dissonance spread out in time.",
     .defaultOn = true,
     .looks = Step,
     .where = AfterFirst,
     .pair =
         [](int earlier, int later) {
             // The size decides, not the spelling, and both directions count: 10 and 11 semitones
             // are the minor and the major seventh.
             const int step = std::abs(later - earlier);
             return step != 10 && step != 11;
         },
     .fault = "the soprano must not leap a seventh"},
    {.rulebook = kBook,
     .number = 16,
     .family = Melodic,
     .identifier = "tbNoAugmentedLeaps",
     .meaning = "no augmented or diminished leaps",
     .explanation = "The soprano never moves by an augmented or diminished interval, the "
                    "tritone included: such steps are hard to sing in tune.",
     .defaultOn = true,
     .looks = Step,
     .where = AfterFirst,
     .note =
         [](const NoteFacts& f) {
             // The spelling has to be asked, so this rule takes the note's facts and not just two
             // pitches: F to G sharp and F to A flat are both three semitones, yet only the first
             // is augmented.
             const Quality q = IntervalBetween(f.spelling, f.prev1, f.x).quality;
             return q != Quality::Augmented && q != Quality::Diminished;
         },
     .fault = "the soprano must not move by an augmented or diminished interval"},
    {.rulebook = kBook,
     .number = 7,
     .family = Melodic,
     .identifier = "tbOnlyRisingMinorSixth",
     .meaning = "only the rising minor sixth",
     .explanation = "Of the sixths the soprano may leap only a minor sixth, and only upward.",
     .defaultOn = true,
     .looks = Step,
     .where = AfterFirst,
     .pair =
         [](int earlier, int later) {
             // The sign is kept because the direction matters.
             const int step = later - earlier;
             // Steps of 8 and 9 in either direction are sixths, and of these only +8 passes: 64 to
             // 72 is allowed, 72 to 64 and 62 to 71 are not. Other sizes are left to the other
             // rules.
             return (std::abs(step) != 8 && std::abs(step) != 9) || step == 8;
         },
     .fault = "of the sixths only the rising minor sixth may be sung"},
    {.rulebook = kBook,
     .number = 2,
     .family = Melodic,
     .identifier = "tbTwoLeapsInOctave",
     .meaning = "two leaps one way span an octave at most",
     .explanation = "Two leaps in the same direction together span no more than an octave. "
                    "What they outline is rule 30's, in the Strict set: with the defaults, as in "
                    "Fux, A-D-G (a seventh) and B-D-F (a diminished fifth) pass.",
     .defaultOn = true,
     .looks = ThreeNotes,
     .where = AfterFirst,
     .triple =
         [](int first, int second, int third) {
             // At the second note of the line there is no first of three yet, and kNoNote must not
             // be measured as a pitch. Unless both moves are leaps the rule has nothing to say.
             if (first == kNoNote || !IsLeap(first, second) || !IsLeap(second, third)) return true;
             if (Sign(second - first) != Sign(third - second)) return true;
             // In one direction the two leaps add up to the outer distance: 57, 62, 67 spans 10
             // and passes, 60, 67, 74 spans 14 and does not.
             return std::abs(third - first) <= 12;
         },
     .fault = "two leaps the same way must span no more than an octave"},
    {.rulebook = kBook,
     .number = 3,
     .family = Melodic,
     .identifier = "tbRecoverLeaps",
     .meaning = "recover leaps beyond a fifth",
     .explanation = "After a leap of a sixth or an octave the soprano turns back, by a step or a "
                    "smaller leap. A fifth may go on by step the same way, as Fux's own lines "
                    "do.",
     .defaultOn = true,
     .looks = ThreeNotes,
     .where = AfterFirst,
     .triple =
         [](int first, int second, int third) {
             const int leap = second - first;
             // Seven semitones, the fifth, and anything smaller need no recovery. The missing
             // first note is caught here too, before `leap` is relied on.
             if (first == kNoNote || std::abs(leap) <= 7) return true;
             const int next = third - second;
             // The next move must go the other way and be strictly smaller. After 60 to 69 a 67
             // will do; staying on 69 has sign 0 and fails, and so does falling all the way back
             // to 60, since 9 is not less than 9.
             return Sign(next) == -Sign(leap) && std::abs(next) < std::abs(leap);
         },
     .fault = "after a leap beyond a fifth the soprano must turn back"},
    {.rulebook = kBook,
     .number = 5,
     .family = Melodic,
     .identifier = "tbOneClimax",
     .meaning = "one climax",
     .explanation = "The soprano reaches its highest note only once. Off by default: Fux himself "
                    "returns to his highest note at the cadence.",
     .defaultOn = false,
     .looks = WholeLine,
     .where = Everywhere,
     .memory = kSingleClimax,
     .memoryBits = 8,
     .marks = RepeatedClimax,
     .fault = "the highest note may be sung only once"},
    {.rulebook = kBook,
     .number = 18,
     .family = Melodic,
     .identifier = "tbStayInMode",
     .meaning = "stay in the mode",
     .explanation = "The soprano keeps to the notes of the cantus's mode. The raised leading "
                    "tone, {leading}, belongs to the cadence, on the next-to-last note; in Minor "
                    "the raised sixth and seventh may stand anywhere on their way up to the "
                    "tonic (rule 38); in the church modes {flat} may stand for {natural} (rule "
                    "4).",
     .defaultOn = true,
     .looks = Note,
     .where = Everywhere,
     .note =
         [](const NoteFacts& f) {
             // The ficta note is let through wherever it stands, because rule 4 judges its
             // surroundings. In a mode without one Pc answers false.
             if (f.spelling.InScale(f.x) || Pc(f.x, f.spelling.fictaPc)) return true;
             // In Minor the raised sixth and seventh; where they may go is rule 38's.
             if (f.problem.keyModeNumber == kMinor &&
                 (Pc(f.x, RaisedSixth(f.spelling)) || Pc(f.x, f.spelling.leadingTonePc)))
                 return true;
             // Outside Minor the leading tone belongs to one place, the note before the last;
             // positions run from 1 to length, so that is length - 1.
             return f.b == f.problem.length - 1 && Pc(f.x, f.spelling.leadingTonePc);
         },
     .fault = "the soprano must keep to the notes of the mode"},
    {.rulebook = kBook,
     .number = 4,
     .family = Melodic,
     .identifier = "tbFlatBesideF",
     .meaning = "B flat only beside F",
     .explanation = "{flat} is sung only next to {partner}, where {natural} would make a tritone "
                    "with it, or as a half step above a note the line returns to ({below}-{flat}-"
                    "{below}, una nota super la).",
     .defaultOn = true,
     .looks = ThreeNotes,
     .where = AfterFirst,
     .note =
         [](const NoteFacts& f) {
             // The flat is judged one note late, as f.prev1, since the note after it may be what
             // justifies it. For this reason the mark goes to the position before the one where
             // the rule broke.
             const ModeSpelling& s = f.spelling;
             // Nothing to judge when the mode has no ficta note, when the note before is not that
             // note, or when the mode has it in its scale anyway.
             if (s.fictaPc < 0 || !Pc(f.prev1, s.fictaPc) || s.InScale(f.prev1)) return true;
             // Beside the F, or a half step above a note it returns to (una nota super la).
             return Pc(f.prev2, s.fictaPartnerPc) || Pc(f.x, s.fictaPartnerPc) ||
                    (f.prev2 == f.x && f.x == f.prev1 - 1);
         },
     .marks = [](std::span<const std::int16_t>, int broken) { return broken - 1; },
     .fault = "{flat} may be sung only next to {partner}, or as {below}-{flat}-{below}"},
    // The melodic rules a teacher checks beyond Fux's own practice. Defaults keep the bounds his
    // lines meet; the Strict set turns every one on.
    {.rulebook = kBook,
     .number = 30,
     .family = Melodic,
     .identifier = "tbLeapsOutlineConsonance",
     .meaning = "two leaps one way outline a consonance",
     .explanation = "Two leaps in the same direction together outline a consonance, a fifth, a "
                    "sixth or an octave (never a seventh, a tritone or a diminished fifth), and "
                    "the larger leap lies below: D-A-D, not A-D-A. Off by default: Fux himself "
                    "outlines a seventh with two leaps (Salzer and Schachter, Jeppesen).",
     .defaultOn = false,
     .looks = ThreeNotes,
     .where = AfterFirst,
     .triple =
         [](int first, int second, int third) {
             // The same conditions as in rule 2: three notes, two leaps and one direction, or the
             // rule does not apply.
             if (first == kNoNote || !IsLeap(first, second) || !IsLeap(second, third)) return true;
             if (Sign(second - first) != Sign(third - second)) return true;
             // The spans 7, 8, 9 and 12 are the fifth, the two sixths and the octave; 6, 10 and
             // 11, the tritone and the sevenths, fall out.
             const int span = std::abs(third - first);
             const bool consonant = span == 7 || span == 8 || span == 9 || span == 12;
             // The lower leap is the first when the line rises and the second when it falls.
             // Rising 50, 57, 62 has 7 below 5 and passes; 57, 62, 69 has 5 below 7 and fails;
             // falling 62, 57, 50 passes again. Equal leaps pass.
             const bool largerBelow = third > first ? second - first >= third - second
                                                    : second - third >= first - second;
             return consonant && largerBelow;
         },
     .fault = "two leaps one way must outline a fifth, a sixth or an octave, the larger leap "
              "below"},
    {.rulebook = kBook,
     .number = 31,
     .family = Melodic,
     .identifier = "tbNoTritoneOutline",
     .meaning = "no tritone outlined",
     .explanation = "Between the notes where the line turns, and from the last turn into the "
                    "final, the line never outlines a tritone or a diminished fifth (F-G-A-B, or "
                    "B flat-C-D-E into the final). Off by default: Fux outlines one between "
                    "turning points.",
     .defaultOn = false,
     .looks = WholeLine,
     .where = Everywhere,
     .memory = kTurningPoints,
     .memoryBits = 8,
     .fault = "the line must not outline a tritone between its turning points"},
    {.rulebook = kBook,
     .number = 32,
     .family = Melodic,
     .identifier = "tbAtMostTwice",
     .meaning = "a note at most twice in a row",
     .explanation = "The soprano sings a note at most twice in a row. Off by default: Fux sings "
                    "one note three times in a row.",
     .defaultOn = false,
     .looks = ThreeNotes,
     .where = AfterFirst,
     .triple = [](int first, int second,
                  int third) { return first == kNoNote || first != second || second != third; },
     .fault = "a note may be sung at most twice in a row"},
    {.rulebook = kBook,
     .number = 33,
     .family = Melodic,
     .identifier = "tbNotFourInRow",
     .meaning = "a note at most three times in a row",
     .explanation = "The soprano never sings one note four times in a row: the line would stand "
                    "still. Fux goes as far as three.",
     .defaultOn = true,
     .looks = WholeLine,
     .where = Everywhere,
     .memory = kRepeatRun,
     .memoryBits = 2,
     .fault = "a note may be sung at most three times in a row"},
    {.rulebook = kBook,
     .number = 34,
     .family = Melodic,
     .identifier = "tbNoSwinging",
     .meaning = "no line swinging between two notes",
     .explanation = "The line does not swing back and forth between two notes without a "
                    "direction: after going back to a note once, it does not go back again at "
                    "once (A-B-A is a neighbour note; A-B-A-B goes nowhere).",
     .defaultOn = false,
     .looks = WholeLine,
     .where = Everywhere,
     .memory = kSwinging,
     .memoryBits = 7,
     .fault = "the line must not swing between two notes (A-B-A-B)"},
    {.rulebook = kBook,
     .number = 35,
     .family = Melodic,
     .identifier = "tbLeapsInCheck",
     .meaning = "mostly steps",
     .explanation = "At most half of the moves are leaps (a third counts as a leap), and at most "
                    "three leaps come in a row: a line moves mostly by step. Fux's own lines keep "
                    "within both bounds.",
     .defaultOn = true,
     .looks = WholeLine,
     .where = Everywhere,
     .memory = kLeapShare,
     .memoryBits = 6,
     .tally = &kLeapTally,
     .fault = "at most half of the moves may be leaps, and at most three in a row"},
    {.rulebook = kBook,
     .number = 36,
     .family = Melodic,
     .identifier = "tbWithinTenth",
     .meaning = "a range within a tenth",
     .explanation = "The soprano's lowest and highest notes lie at most a tenth apart, a range a "
                    "singer commands.",
     .defaultOn = false,
     .looks = WholeLine,
     .where = Everywhere,
     .memory = kRange,
     .memoryBits = 11,
     .fault = "the line must stay within a tenth"},
    {.rulebook = kBook,
     .number = 37,
     .family = VoiceLeading,
     .identifier = "tbNoPerfectByContrary",
     .meaning = "no perfect interval to the same by contrary motion",
     .explanation = "A fifth is not followed by a twelfth (or a twelfth by a fifth), nor a "
                    "unison by an octave, in contrary motion: the voices still move in perfect "
                    "intervals of one kind, parallels in disguise.",
     .defaultOn = false,
     .looks = Motion,
     .where = AfterFirst,
     .note =
         [](const NoteFacts& f) {
             // The two intervals must be perfect and of one kind, with a twelfth counting as a
             // fifth and a unison as an octave.
             const int kind = PerfectKind(HarmonyNow(f));
             if (kind == 0 || PerfectKind(HarmonyAt(f, f.prev1, f.b - 1)) != kind) return true;
             const int s = Sign(f.x - f.prev1);
             // Only opposite motion is caught: cantus 62 to 57 under 69 to 76 is a fifth opening
             // to a twelfth. If either voice stands still its sign is 0 and the motion passes, and
             // similar motion is left to rule 26.
             return s == 0 || s != -Sign(f.Cf(f.b) - f.Cf(f.b - 1));
         },
     .fault = "a perfect interval must not follow one of its kind in contrary motion"},
    {.rulebook = kBook,
     .number = 38,
     .family = Melodic,
     .identifier = "tbMinorRaisedNotes",
     .meaning = "raised notes of Minor lead up",
     .explanation = "In Minor the raised sixth rises to the raised seventh and the raised "
                    "seventh to the tonic, anywhere in the line; the unraised seventh does not "
                    "rise to the tonic.",
     .defaultOn = true,
     .looks = Step,
     .where = AfterFirst,
     .note =
         [](const NoteFacts& f) {
             // Each test looks at the note before and asks whether the present one continues it
             // rightly, so the last note of the line is judged only as a goal.
             const ModeSpelling& s = f.spelling;
             if (f.problem.keyModeNumber != kMinor) return true;
             // The direction is tested as well as the pitch class, or a leading tone reached from
             // above would pass.
             if (Pc(f.prev1, RaisedSixth(s))) return Pc(f.x, s.leadingTonePc) && f.x > f.prev1;
             // The raised seventh has one way on, the half step up, so even a repetition of it
             // breaks the rule.
             if (Pc(f.prev1, s.leadingTonePc)) return f.x == f.prev1 + 1;
             // Ten semitones above the final is the unraised seventh, and a whole step up from
             // there is the tonic. In A minor 66 to 68 and 68 to 69 are right, 67 to 69 is
             // refused, and 67 may go anywhere else.
             return !(Pc(f.prev1, (s.finalPc + 10) % 12) && f.x == f.prev1 + 2);
         },
     .fault = "in Minor the raised sixth must rise to the raised seventh, the raised seventh "
              "to the tonic, and the unraised seventh must not rise to the tonic"},
    {.rulebook = kBook,
     .number = 24,
     .family = Harmonic,
     .identifier = "tbCadence",
     .meaning = "the cadence",
     .explanation = "The piece ends with a major sixth opening by step to the octave: the cantus "
                    "steps down to the final while the soprano steps up to it, a half step "
                    "(the leading tone), or in Phrygian a whole step.",
     .defaultOn = true,
     .looks = Motion,
     .where = Last,
     .note =
         [](const NoteFacts& f) {
             // The interval on the next-to-last note fixes the cadence. Its number and quality do
             // not tell which voice is higher, so the pitches are compared as well, both here and
             // on the last note.
             const SpelledInterval before = HarmonyAt(f, f.prev1, f.b - 1);
             // Above, a major sixth opens to the octave; below, a minor third or tenth closes
             // to the unison or opens to the octave.
             const bool opening =
                 f.problem.below ? before.SimpleNumber() == 3 && before.quality == Quality::Minor &&
                                       f.prev1 < f.Cf(f.b - 1) && f.x <= f.Cf(f.b)
                                 : before.SimpleNumber() == 6 && before.quality == Quality::Major &&
                                       f.prev1 > f.Cf(f.b - 1) && f.x > f.Cf(f.b);
             // Both are positive when the voices move as they should, the counterpoint up and the
             // cantus down, so one range test covers direction and size.
             const int rise = f.x - f.prev1, fall = f.Cf(f.b - 1) - f.Cf(f.b);
             // Cantus 64 to 62 under 73 to 74 is a major sixth opening with rise 1 and fall 2 to
             // an octave. The Phrygian form, 65 to 64 under 74 to 76, has rise 2 and fall 1. The
             // last test makes sure that the goal is an octave or unison, which the two steps
             // alone do not settle.
             return opening && (rise == 1 || rise == 2) && (fall == 1 || fall == 2) &&
                    PerfectKind(HarmonyNow(f)) == 8;
         },
     .marks = [](std::span<const std::int16_t>, int broken) { return broken - 1; },
     .fault = "the piece must end with a major sixth opening by step to the octave",
     .below = {.meaning = {},
               .explanation = "Below the cantus the piece ends with a minor third (or tenth) "
                              "going by step to the unison or the octave: the cantus steps down "
                              "to the final while the counterpoint steps up to it, a half step "
                              "(the leading tone), or in Phrygian a whole step.",
               .fault = "the piece must end with a minor third or tenth going by step to the "
                        "unison or octave"}},
};

// Checked when compiling, since a rule's number also picks its switch: a new entry needs a number
// that is still free and within the switches.
static_assert(NumbersFit(kTextbook), "Textbook's rule numbers repeat or exceed the switches");

}  // namespace

// The span points into a constant table that lasts as long as the program, so callers may keep it.
// Its order is the table's own, not that of the rule numbers.
std::span<const RuleEntry> TextbookRules() {
    return kTextbook;
}

}  // namespace discant
