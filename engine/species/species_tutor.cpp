/*
 * Turns the judgements and counts of the species search into answers a pupil can read.
 * CheckSpeciesLine carries one state through SpeciesJudge slot by slot, gathers the faults, sorts
 * them and then has Sentence word them. SpeciesHintFor replays the line through SpeciesCounter and
 * keeps the state before each slot, so that it can look both forward and back from where the line
 * stops. ExplainSpecies counts again with one switch or the mode changed. The last functions only
 * format these results; those that name bars and beats need the same problem the result was made
 * from.
 */
#include "engine/species/species_tutor.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/species/fifth_species_rules.h"
#include "engine/species/fourth_species_rules.h"
#include "engine/species/melodic_motion.h"
#include "engine/tutor_json.h"
#include "model/key_mode.h"

namespace discant {

namespace {

// "dissonant fourth" for a perfect fourth, "dissonant minor seventh" for the others.
std::string Dissonant(const SpelledInterval& interval) {
    // Only the word "perfect" is dropped, as the eight characters with its space; a quality such
    // as minor or augmented stays, because it tells the pupil which interval is meant.
    std::string words = IntervalWords(interval);
    if (words.starts_with("perfect ")) words.erase(0, 8);
    return "dissonant " + words;
}

// Say and the hint sentences share this form; SpeciesHintSentence also counts on its starting with
// a capital B, which it lowers in mid-sentence.
std::string Where(int bar, int beat) {
    return "Bar " + std::to_string(bar) + ", beat " + std::to_string(beat);
}

// Words one fault at a time from a slot and a rule number. It keeps references to the judge and
// the line, so both must outlive it, and it reads the line in two ways: Raw gives what was written
// in a slot, At the pitch that sounds there.
class Sentence {
  public:
    // A florid line's held cells sound their note, its eighth pairs their first eighth.
    Sentence(const SpeciesJudge& judge, const SpeciesLine& line) : j_(judge), line_(line) {
        // Starting from a rest means that a hold written before any note reads as silence.
        int sounding = kRestSlot;
        for (int x : line) {
            // A hold leaves the last value standing, so 67, hold, hold, 69 becomes 67, 67, 67, 69.
            // A rest replaces it, and a hold after a rest is silent too.
            if (x != kHoldSlot) sounding = IsEighthPair(x) ? PairFirst(x) : x;
            // One entry is pushed for each slot, holds included, so that pitches_ and line_ share
            // their indices.
            pitches_.push_back(sounding);
        }
    }

    // The sentence runs place, what is sung, the rule's fault, an optional continuation and the
    // rule number. The rule must be one FindSpeciesRule knows, since its result is dereferenced
    // unchecked.
    std::string Say(int slot, int rule) const {
        const SpeciesRule& r = *FindSpeciesRule(rule);
        // A suspension stands on the downbeat: its bar says where.
        const std::string where =
            (Suspended(slot, rule) ? "Bar " + std::to_string(Bar(slot))
                                   : Where(j_.Layout().Bar(slot), j_.Layout().Beat(slot))) +
            ": ";
        // Only the resolution rule speaks of the next slot, and only if a note sounds there; Goes
        // relies on this check.
        const std::string after =
            rule == kS4SuspensionResolves && Sounds(slot + 1) ? ", but " + Goes(slot) : "";
        return where + What(slot, rule) + "; " + std::string(r.fault) + after + " (rule " +
               std::to_string(rule) + ")";
    }

  private:
    // Slots outside the line read as kEmptySlot, so callers can ask for slot - 2 or slot + 1
    // without bounds checks of their own.
    int At(int slot) const {
        return slot >= 0 && slot < static_cast<int>(line_.size())
                   ? pitches_[static_cast<std::size_t>(slot)]
                   : kEmptySlot;
    }
    bool Sounds(int slot) const { return At(slot) > kRestSlot; }
    // Needed wherever a hold or an eighth pair must be told from a plain note, which At has
    // already flattened into a pitch.
    int Raw(int slot) const {
        return slot >= 0 && slot < static_cast<int>(line_.size())
                   ? line_[static_cast<std::size_t>(slot)]
                   : kEmptySlot;
    }
    // A pair is named by both its eighths, while a held cell is named by the note it carries on
    // rather than as a hold.
    std::string Name(int slot) const {
        return IsEighthPair(Raw(slot)) ? SlotName(j_, Raw(slot)) : SpelledOrRest(At(slot));
    }
    std::string SpelledOrRest(int x) const {
        return x > kRestSlot ? SpelledName(j_.Spelling(), x) : SlotName(j_, x);
    }
    int Bar(int slot) const { return j_.Layout().Bar(slot); }
    std::string CantusName(int slot) const {
        return SpelledName(j_.Spelling(), j_.Cantus(Bar(slot)));
    }
    // Measured from At, so an eighth pair is judged here by its first eighth even though Name
    // speaks both.
    SpelledInterval Harmony(int slot) const { return j_.Against(Bar(slot), At(slot)); }
    std::string Against(int slot) const { return Name(slot) + " against " + CantusName(slot); }
    // From 60 to 64 gives "C4 to E4 is a major third up". A repeated pitch gets no direction word,
    // since neither comparison holds.
    std::string Melodic(int from, int to) const {
        const int a = At(from), b = At(to);
        return Name(from) + " to " + Name(to) + " is " +
               WithArticle(IntervalWords(IntervalBetween(j_.Spelling(), a, b))) +
               (b > a   ? " up"
                : b < a ? " down"
                        : "");
    }

    // Says why a weak dissonance fails to pass. Two semitones or fewer count as a step, and a
    // silent neighbour counts neither as a step nor as a leap.
    std::string How(int slot) const {
        const int x = At(slot);
        const bool in = Sounds(slot - 1), out = Sounds(slot + 1);
        const bool stepIn = in && std::abs(x - At(slot - 1)) <= 2;
        const bool stepOut = out && std::abs(At(slot + 1) - x) <= 2;
        // The double leap is tested first, because either single test below would also match it
        // and tell only half the fault.
        if (in && !stepIn && out && !stepOut) return ", reached and left by a leap";
        if (in && !stepIn) return ", reached by a leap";
        if (out && !stepOut) return ", left by a leap";
        if (!in) return ", reached from a rest";
        // Reached only when no leap was found and a note sounds before: in 62, 64, 62 both
        // differences are 2, so no leap is left to name.
        return ", reached and left in opposite directions";
    }

    // Say and What both ask this, so that a sentence placed by its bar alone is also one that
    // speaks of "the suspended" note.
    bool Suspended(int slot, int rule) const {
        return Sounds(slot) && (rule == kS4SuspensionResolves || rule == kS4SuspensionKinds ||
                                rule == kS4NineEight || rule == kS4FourFiveBelow);
    }
    // "the suspended C5 over D4 is a dissonant minor seventh"
    std::string Suspension(int slot) const {
        return "the suspended " + Name(slot) + (j_.Problem().cantus.below ? " under " : " over ") +
               CantusName(slot) + " is " + WithArticle(Dissonant(Harmony(slot)));
    }
    // Where a suspension goes instead of down by step: "moves up to D5".
    std::string Goes(int slot) const {
        // Assumes a note sounds in the next slot, as Say has checked. An equal pitch overrides the
        // verb, which by then reads as a downward move.
        const int from = At(slot), to = At(slot + 1);
        const std::string verb = to > from ? "moves up to " : "leaps down to ";
        return (to == from ? "stays on " : verb) + Name(slot + 1);
    }

    // Describes what the line does at the slot. Rests and suspensions are settled before the
    // switch, so its cases can take a sounding note for granted; a case that lacks the neighbour
    // it needs breaks out to the plain interval at the end.
    std::string What(int slot, int rule) const {
        if (!Sounds(slot)) return "a rest";
        if (Suspended(slot, rule)) return Suspension(slot);
        switch (rule) {
            case kS5Rhythms:
                // Raw decides here, because At gives the same pitch for a struck cell and a held
                // one.
                return Name(slot) +
                       (Raw(slot) == kHoldSlot ? " is held on here" : " is struck here");
            case kS5DecoratedResolution:
                // The suspended note is looked for one slot earlier, and SpelledOrRest covers the
                // case that nothing sounds there.
                return Name(slot) + " after the suspended " + SpelledOrRest(At(slot - 1));
            case kS5EighthPairs:
                return IsEighthPair(Raw(slot)) ? Name(slot) : Name(slot) + ", an eighth note";
            case kS4PreparationConsonant:
                return Against(slot) + " is " + WithArticle(Dissonant(Harmony(slot)));
            case kS4SuspensionPrepared:
                return Against(slot) + " is " + WithArticle(Dissonant(Harmony(slot))) +
                       ", struck afresh on the downbeat";
            case kS4BreakSyncopation:
            case kS4FewBreaks:
                return Name(slot) +
                       " is struck afresh on the downbeat, not tied from the weak "
                       "half before";
            case kSpWeakDissonancePasses:
                return Against(slot) + " is " + WithArticle(Dissonant(Harmony(slot))) + How(slot);
            case kSpCambiata:
                return Against(slot) + " is " + WithArticle(Dissonant(Harmony(slot))) +
                       ", left by a leap of a third down, and " + Melodic(slot + 1, slot + 2);
            case kSpNoRepeatedNote:
            case kSpNoAugmentedLeaps:
            case kSpNoWideLeaps:
                // With no note before there is no melodic interval to name, so the sentence falls
                // back to the harmony.
                if (Sounds(slot - 1)) return Melodic(slot - 1, slot);
                break;
            case kSpRecoverLeaps:
            case kSpTwoLeapsInOctave:
                if (Sounds(slot - 2) && Sounds(slot - 1))
                    return "the counterpoint sings " + Name(slot - 2) + ", " + Name(slot - 1) +
                           ", " + Name(slot);
                break;
            case kSpNoParallelAcrossBar:
            case kSpNoHiddenPerfect:
            case kSpNoSteppedDownbeatParallels:
            case kSpNoDownbeatParallels:
            case kS4NoDownbeatParallels:
            case kS4NoPreparationParallels: {
                // The note compared with may be one slot or a whole bar back; -1 means that it
                // lies before the line or is silent.
                const int from = PreviousFor(slot, rule);
                if (from < 0) break;
                // The direction is read from the counterpoint alone and spoken of both voices, so
                // this wording fits only faults of similar motion.
                return Against(from) + " (" + IntervalWords(Harmony(from)) + ") to " +
                       Against(slot) + " (" + IntervalWords(Harmony(slot)) +
                       "), both voices moving " + (At(slot) > At(from) ? "up" : "down");
            }
            case kSpStayInMode:
                return Name(slot) + " is not a note of the mode here";
            default:
                // Melodic rules share one description, which works on the notes struck and not on
                // slots.
                if (rule >= kFirstMelodicRule && rule <= kLastMelodicRule)
                    return MelodicLine(slot, rule);
                break;
        }
        return Against(slot) + " is " + WithArticle(IntervalWords(Harmony(slot)));
    }

    // The pitches the line strikes up to the slot, and so far: a tie and a note held on strike
    // nothing, an eighth pair two.
    std::vector<int> Struck(int upTo) const {
        // In fourth species a slot on beat 1 with the same pitch as the slot before is a tie and
        // adds nothing; in the other species the same repetition is a second stroke. Without this,
        // every tie would look like a repeated note to the run and leap counts.
        std::vector<int> notes;
        for (int s = 0; s <= upTo && s < static_cast<int>(line_.size()); ++s) {
            const int x = Raw(s);
            if (IsEighthPair(x)) {
                // Both eighths go in, in the order sung, so a leap inside the pair or out of its
                // second note is seen as well.
                notes.push_back(PairFirst(x));
                notes.push_back(PairSecond(x));
            } else if (x > kRestSlot && !(j_.Problem().species == 4 && s >= 2 &&
                                          j_.Layout().Beat(s) == 1 && x == Raw(s - 1))) {
                notes.push_back(x);
            }
        }
        return notes;
    }
    std::string Named(int pitch) const { return SpelledName(j_.Spelling(), pitch); }
    std::string Span(int from, int to) const {
        return WithArticle(IntervalWords(IntervalBetween(j_.Spelling(), from, to)));
    }
    // Takes the last `count` notes, or all when there are fewer: with five notes and a count of
    // three it starts at index 2.
    std::string Sings(const std::vector<int>& notes, std::size_t count) const {
        std::string text = "the counterpoint sings";
        const std::size_t from = notes.size() > count ? notes.size() - count : 0;
        for (std::size_t i = from; i < notes.size(); ++i)
            text += (i == from ? " " : ", ") + Named(notes[i]);
        return text;
    }

    // The line's own faults: what it sings, in notes and intervals.
    std::string MelodicLine(int slot, int rule) const {
        // Counting strokes instead of slots keeps held cells and ties from passing for
        // repetitions, and rests from passing for moves.
        const std::vector<int> notes = Struck(slot);
        const std::size_t n = notes.size();
        // The cases below read the last two notes, so a line with a single stroke has to be
        // answered first.
        if (n < 2) return Name(slot) + " is sung";
        const int last = notes[n - 1], before = notes[n - 2];
        // The case numbers agree in number and subject with the Textbook rulebook's rules 30 to
        // 38; a change of numbering must be made in both places.
        switch (rule) {
            case 30:
                // The outer notes are put in rising order before Span names the interval, so a
                // descending pair of leaps reads the same as a rising one.
                if (n >= 3)
                    return Sings(notes, 3) + ", two leaps one way outlining " +
                           Span(std::min(notes[n - 3], last), std::max(notes[n - 3], last));
                break;
            case 31: {
                // The outline that ends where the line turns, or in the final.
                auto outline = [&](std::size_t end) {
                    // Walks back from `end` while the line keeps its direction, passing over
                    // repeated notes, and stops at the turn. `end` must be at least 1, because the
                    // direction comes from the move into it.
                    std::size_t start = end;
                    const int way = Sign(notes[end] - notes[end - 1]);
                    while (start > 0 && (notes[start] == notes[start - 1] ||
                                         Sign(notes[start] - notes[start - 1]) == way))
                        --start;
                    return std::pair{notes[start], notes[end]};
                };
                // The first try ends on the newest note, which fits a tritone completed by the
                // final.
                auto [from, to] = outline(n - 1);
                // If that outline is not six semitones, the newest note was the turn itself and
                // the outline ended one note earlier. In 67, 65, 67, 69, 71, 69 the first try
                // gives 71 to 69, the second 65 to 71, the tritone. At least three notes are
                // needed, so that the second try still has a move to read.
                if (n >= 3 && std::abs(to - from) != 6) std::tie(from, to) = outline(n - 2);
                return "the line runs from " + Named(from) + " to " + Named(to) + " between its " +
                       "turns, " + Span(std::min(from, to), std::max(from, to));
            }
            case 32:
            case 33: {
                // The last note counts itself, so the run is at least 1. Testing run < n first
                // keeps the index from going below zero.
                std::size_t run = 1;
                while (run < n && notes[n - 1 - run] == last) ++run;
                static constexpr const char* kTimes[] = {"once", "twice", "three times",
                                                         "four times"};
                // The table holds words for runs of one to four at index run - 1; longer runs are
                // written in figures.
                const std::string times =
                    run <= 4 ? kTimes[run - 1] : std::to_string(run) + " times";
                return "the counterpoint strikes " + Named(last) + " " + times + " in a row";
            }
            case 34:
                return Sings(notes, 4);
            case 35: {
                int leaps = 0, running = 0;
                for (std::size_t i = 1; i < n; ++i) {
                    // Three semitones or more are a leap, the same bound as IsLeap in the Textbook
                    // rules.
                    const bool leap = std::abs(notes[i] - notes[i - 1]) >= 3;
                    leaps += leap ? 1 : 0;
                    running = leap ? running + 1 : 0;
                }
                // The rule has two bounds, and the run is named first. Four leaps take five notes,
                // hence the five sung; otherwise the share is told, where n notes make n - 1
                // moves.
                if (running > 3) return Sings(notes, 5) + ", four leaps in a row";
                return std::to_string(leaps) + " of the " + std::to_string(n - 1) +
                       " moves up to here are leaps";
            }
            case 36: {
                // The early return for short lines guarantees that there is a lowest and a highest
                // note to dereference.
                const auto [low, high] = std::minmax_element(notes.begin(), notes.end());
                return "the counterpoint spans " + Named(*low) + " to " + Named(*high) + ", " +
                       Span(*low, *high);
            }
            case 37:
                // This case goes by slots and not strokes, because the interval against the cantus
                // depends on the bar each note stands in.
                if (Sounds(slot - 1))
                    return Against(slot - 1) + " (" + IntervalWords(Harmony(slot - 1)) + ") to " +
                           Against(slot) + " (" + IntervalWords(Harmony(slot)) +
                           "), the voices moving in contrary motion";
                break;
            case 38:
                return Named(before) + " to " + Named(last) + " is " +
                       WithArticle(IntervalWords(IntervalBetween(j_.Spelling(), before, last))) +
                       (last > before   ? " up"
                        : last < before ? " down"
                                        : "");
            default:
                break;
        }
        return Sings(notes, 3);
    }

    // The note the voice-leading rule compares with: the one before, or the downbeat before.
    int PreviousFor(int slot, int rule) const {
        // These rules compare downbeat with downbeat, or one preparation with the next, so they
        // look a whole bar back. With four slots to a bar, slot 8 is compared with slot 4; under
        // any other rule it is compared with slot 7.
        const bool barBefore = rule == kSpNoSteppedDownbeatParallels ||
                               rule == kSpNoDownbeatParallels || rule == kS4NoDownbeatParallels ||
                               rule == kS4NoPreparationParallels;
        const int from = barBefore ? slot - j_.Layout().PerBar() : slot - 1;
        return from >= 0 && Sounds(from) ? from : -1;
    }

    const SpeciesJudge& j_;
    const SpeciesLine& line_;
    std::vector<int> pitches_;  // by slot, the pitch sounding
};

// Joins names as "A4, C5 or E5": the last gets " or ", those between a comma, and a single name
// nothing.
std::string NotesList(const SpeciesJudge& judge, const std::vector<int>& notes) {
    std::string text;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i > 0) text += i + 1 == notes.size() ? " or " : ", ";
        text += SlotName(judge, notes[i]);
    }
    return text;
}

// The slots' contents at which the line can go on from the state and still be finished, but
// `except`.
std::vector<int> OpenNotes(SpeciesCounter& counter, const SlotState& state, int except) {
    // Tries each candidate by one step of the search. Follow must accept it and LinesFrom must be
    // above zero; a note that breaks no rule now but leads to a dead end is left out.
    std::vector<int> notes;
    auto consider = [&](int x) {
        if (x == except) return;
        const auto next = counter.Follow(state, x);
        if (next && !counter.LinesFrom(*next).IsZero()) notes.push_back(x);
    };
    // The rest is tried first and the pitches in rising order, which gives the list the order
    // promised in SpeciesHint.
    if (counter.Judge().RestAllowed(state.slot)) consider(kRestSlot);
    for (int x = RND_MIN; x < RND_MAX; ++x) consider(x);
    // A florid slot may also hold contents that are no plain pitch, and the loop over the range
    // does not reach those.
    if (counter.Judge().Problem().species == 5)
        for (int x : counter.Judge().FloridContents(state.slot)) consider(x);
    return notes;
}

}  // namespace

// The special contents are sorted out before any pitch is spelled, since they are codes and have
// no spelling of their own.
std::string SlotName(const SpeciesJudge& judge, int x) {
    if (x == kRestSlot) return judge.Problem().species == 3 ? "quarter rest" : "half rest";
    if (x == kEmptySlot) return "nothing";
    if (x == kHoldSlot) return "the note held on";
    if (IsEighthPair(x))
        return "the eighths " + SpelledName(judge.Spelling(), PairFirst(x)) + " " +
               SpelledName(judge.Spelling(), PairSecond(x));
    // A florid line's cells are quarters: a note struck may go on as a half or a whole note.
    if (judge.Problem().species == 5 && x > kRestSlot)
        return SpelledName(judge.Spelling(), x) + " (a quarter or longer)";
    return SpelledName(judge.Spelling(), x);
}

// One pass over the slots finds the faults, and a second pass over the findings writes the
// sentences. Slots past the layout's end are not judged, and a line shorter than the layout is
// judged as far as it goes.
std::vector<SpeciesViolation> CheckSpeciesLine(const SpeciesProblem& problem,
                                               const SpeciesLine& line) {
    const SpeciesJudge judge(problem);
    std::vector<SpeciesViolation> found;
    SlotState state;
    const int slots = std::min(judge.Layout().Count(), static_cast<int>(line.size()));
    for (int slot = 0; slot < slots; ++slot) {
        const int x = line[static_cast<std::size_t>(slot)];
        // Filled by Judge for this slot and handed to After, so the two must be called in this
        // order with the same state and content.
        std::uint32_t memory = 0;
        judge.Judge(state, x, memory, [&](SlotFault f) {
            // Some faults show only later than the note they belong to: found at slot 9 with back
            // 1, the fault is entered at slot 8.
            const int at = slot - f.back;
            // A florid note may break a rule twice, on its way in and out: say it once.
            for (const SpeciesViolation& v : found)
                if (v.slot == at && v.rule == f.rule) return true;
            const SpeciesRule& rule = *FindSpeciesRule(f.rule);
            // The sentence stays empty until all faults are gathered, because its wording needs
            // the whole line and not just the part judged so far.
            found.push_back({at,
                             judge.Layout().Bar(at),
                             judge.Layout().Beat(at),
                             f.rule,
                             rule.identifier,
                             rule.meaning,
                             {}});
            return true;
        });
        // The state moves on even after a fault, so one bad note does not hide the faults that
        // follow it.
        state = judge.After(state, x, memory);
    }
    // A fault entered some slots back may come after one at a later slot. The sort must be stable
    // to keep the order of judging within a slot.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.slot < b.slot; });
    const Sentence words(judge, line);
    for (SpeciesViolation& v : found) v.sentence = words.Say(v.slot, v.rule);
    return found;
}

// Finds the first slot that is empty or cannot be followed, then what may stand there; if nothing
// may, it looks for the latest earlier note whose change opens the line again.
SpeciesHint SpeciesHintFor(const SpeciesProblem& problem, const SpeciesLine& line) {
    SpeciesCounter counter(problem);
    const SlotLayout& layout = counter.Judge().Layout();
    // states[i] is the state before slot i is filled, so the list is one longer than the slots
    // accepted.
    std::vector<SlotState> states{SpeciesCounter::Start()};
    SpeciesHint hint;
    for (int slot = 0; slot < layout.Count(); ++slot) {
        const int x = slot < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(slot)]
                                                           : kEmptySlot;
        // An empty slot and a refused note end the walk alike, and the hint then concerns this
        // slot.
        const auto next = x == kEmptySlot ? std::nullopt : counter.Follow(states.back(), x);
        if (!next) {
            hint.slot = slot;
            break;
        }
        states.push_back(*next);
    }
    // Every slot was accepted, so the defaults stand: no slot, and completable true.
    if (!hint.slot) return hint;
    hint.bar = layout.Bar(*hint.slot);
    hint.beat = layout.Beat(*hint.slot);
    // The last state kept is the one before the stopping slot. Passing kEmptySlot as the exception
    // excludes no note.
    hint.notes = OpenNotes(counter, states.back(), kEmptySlot);
    hint.completable = !hint.notes.empty();
    // Going backwards and stopping at the first success keeps as many of the pupil's notes as
    // possible. If slot 6 is stuck, slot 5 is tried from states[5], then slot 4 from states[4],
    // each without the note it has now.
    for (int q = *hint.slot - 1; q >= 0 && !hint.completable && !hint.changeFrom; --q) {
        const auto at = static_cast<std::size_t>(q);
        if (!OpenNotes(counter, states[at], line[at]).empty()) hint.changeFrom = q;
    }
    return hint;
}

// Answers "how many" for the problem as given and then for each neighbour that differs in one
// switch or in the mode. Each neighbour has its own copy of the problem and its own counter, so
// the cost is a count per change tried.
SpeciesExplanation ExplainSpecies(const SpeciesProblem& problem) {
    SpeciesExplanation out;
    SpeciesCounter counter(problem);
    out.count = counter.Lines();
    out.solvable = !out.count.IsZero();
    // A solvable problem fills every slot by definition; the counter is asked for its reach only
    // when the line breaks off.
    out.reach = out.solvable ? counter.Judge().Layout().Count() : counter.Reach();
    for (const SpeciesRule& rule : SpeciesRules()) {
        if (!Governs(rule, problem.species)) continue;
        const bool on = RuleOn(problem.cantus.rules, rule.number);
        // Where there is no line, a requirement added or a permission withdrawn gives none.
        const bool narrows = on == (rule.role == RuleRole::Allows);
        // Tightening a problem that has no lines cannot give any, so the count is spared. When
        // there are lines, both kinds of change are counted.
        if (!out.solvable && narrows) continue;
        SpeciesProblem changed = problem;
        // Exactly one switch is flipped on a fresh copy, so changes do not add up from one rule to
        // the next.
        changed.cantus.rules[static_cast<std::size_t>(rule.number)] = on ? 0 : 1;
        const WideCount count = SpeciesCounter(changed).Lines();
        // The entry records the new position of the switch, !on, and changes that leave no line
        // are not listed.
        if (!count.IsZero()) out.relaxations.push_back({rule.number, !on, count});
    }
    for (std::int16_t mode = 0; mode < kKeyModes; ++mode) {
        if (mode == problem.cantus.keyModeNumber) continue;
        SpeciesProblem changed = problem;
        changed.cantus.keyModeNumber = mode;
        // In a mode that does not hold the cantus's own notes a count would say nothing about this
        // cantus.
        if (CantusOutsideMode(changed.cantus)) continue;
        const WideCount count = SpeciesCounter(changed).Lines();
        if (!count.IsZero()) out.modes.push_back({mode, count});
    }
    return out;
}

// Chooses among four answers: whole, can go on, hopeless from the start, or change an earlier
// note. The order matters, since bar, beat and notes mean something only once a slot is set.
std::string SpeciesHintSentence(const SpeciesProblem& problem, const SpeciesHint& hint) {
    const SpeciesJudge judge(problem);
    if (!hint.slot) return "The counterpoint is whole and breaks no rule in force.";
    const std::string where = Where(hint.bar, hint.beat) + ": ";
    if (hint.completable)
        return where + "the counterpoint can still be finished from " +
               NotesList(judge, hint.notes) + ".";
    // No earlier change was found either, so the fault lies with cantus and rules, not with the
    // notes written.
    if (!hint.changeFrom) return where + "no counterpoint fits this cantus under these rules.";
    // The second place stands inside the sentence, so its capital is replaced: "Bar 3, beat 1"
    // becomes "bar 3, beat 1".
    return where + "the notes before cannot be finished; change the note at " +
           Where(judge.Layout().Bar(*hint.changeFrom), judge.Layout().Beat(*hint.changeFrom))
               .replace(0, 1, "b") +
           ".";
}

std::vector<std::string> SpeciesExplanationLines(const SpeciesProblem& problem,
                                                 const SpeciesExplanation& e) {
    const SlotLayout layout(problem);
    // Only a count of exactly one takes the singular; zero reads "0 lines".
    const std::string noun = e.count == 1 ? " line" : " lines";
    std::vector<std::string> lines;
    lines.push_back(e.count.Digits() + noun + " under these rules.");
    if (!e.solvable) {
        // A reach of 0 has no last slot to name, and the branch below would ask the layout for
        // slot -1.
        if (e.reach == 0) {
            lines.push_back("No counterpoint can even begin.");
        } else {
            // Reach is a number of slots and the layout counts from 0: a reach of 6 ends in slot
            // 5.
            const int last = e.reach - 1;
            lines.push_back("The longest admissible beginning reaches bar " +
                            std::to_string(layout.Bar(last)) + ", beat " +
                            std::to_string(layout.Beat(last)) + ".");
        }
    }
    for (const auto& r : e.relaxations) {
        const SpeciesRule& rule = *FindSpeciesRule(r.rule);
        // r.on is the switch as changed, so "Without rule" stands for a rule that is now on and
        // would be turned off.
        lines.push_back(std::string(r.on ? "With rule " : "Without rule ") +
                        std::to_string(r.rule) + " (" + std::string(rule.meaning) +
                        "): " + r.count.Digits() + (r.count == 1 ? " line." : " lines."));
    }
    for (const auto& m : e.modes)
        lines.push_back("In " + std::string(KeyModeDisplayName(m.mode)) + ": " + m.count.Digits() +
                        (m.count == 1 ? " line." : " lines."));
    return lines;
}

// The counts go out as bare JSON numbers with all their digits. They can pass 64 bits, so a reader
// that needs them exact must parse them as big integers.
std::string SpeciesExplanationJson(const SpeciesExplanation& e) {
    std::string relaxations, modes;
    // The text gathered so far serves as the test for the first entry, which takes no comma before
    // it; an empty list comes out as [].
    for (const auto& r : e.relaxations)
        relaxations +=
            std::string(relaxations.empty() ? "" : ", ") + "{\"rule\": " + std::to_string(r.rule) +
            ", \"on\": " + (r.on ? "true" : "false") + ", \"count\": " + r.count.Digits() + "}";
    for (const auto& m : e.modes)
        modes += std::string(modes.empty() ? "" : ", ") + "{\"mode\": \"" + ModeWord(m.mode) +
                 "\", \"count\": " + m.count.Digits() + "}";
    return std::string("{\"solvable\": ") + (e.solvable ? "true" : "false") +
           ", \"count\": " + e.count.Digits() + ", \"reach\": " + std::to_string(e.reach) +
           ", \"relaxations\": [" + relaxations + "], \"modes\": [" + modes + "]}";
}

}  // namespace discant
