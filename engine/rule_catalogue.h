#pragma once

// The rule catalogue: every rule of both rulebooks as one entry, from which the search's masks,
// the checker, the rules window, the command line's list and the tests' oracle are all derived.
// Adding a rule is adding an entry.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/rule_switches.h"

namespace discant {

struct SearchProblem;
struct ModeSpelling;
struct SpelledInterval;
class HarmonyTable;

std::string_view RulebookName(Rulebook rulebook);              // "classic", "textbook"
std::string_view RulebookTitle(Rulebook rulebook);             // "Classic", "Textbook"
std::optional<Rulebook> ParseRulebook(std::string_view name);  // either, in any case

enum class RuleFamily { Melodic, Harmonic, VoiceLeading };
std::string_view FamilyName(RuleFamily family);  // "melodic", "harmonic", "voice-leading"

// What a rule looks at, which decides how the search tabulates it.
enum class RuleLooks {
    Note,          // the note itself, against the cantus at its position
    Step,          // the step from the note before
    Motion,        // both voices moving into the note
    TwoBack,       // the note two back
    PreviousStep,  // the step between the two notes before
    ThreeNotes,    // the last three soprano notes
    WholeLine,     // the soprano so far, through a small memory
    Nothing,       // a switch without a test of its own
};

// How far back a rule reads, by what it looks at: the one table the search, the checker and the
// count all read.
inline constexpr int kWholeLineBack = 1 << 10;
struct LookBack {
    int reads;  // notes before its own the rule reads (the whole line: all of them)
    int held;  // of those, how many the search's state holds; a whole line keeps the rest in memory
    int from;  // the first position it applies at, having the notes it needs
};
constexpr LookBack LookBackOf(RuleLooks looks) {
    switch (looks) {
        case RuleLooks::Step:
        case RuleLooks::Motion:
            return {1, 1, 2};
        case RuleLooks::ThreeNotes:  // from the second note on, with no note before the first
            return {2, 2, 2};
        case RuleLooks::TwoBack:
        case RuleLooks::PreviousStep:
            return {2, 2, 3};
        case RuleLooks::WholeLine:
            return {kWholeLineBack, 1, 1};
        case RuleLooks::Note:
        case RuleLooks::Nothing:
            return {0, 0, 1};
    }
    return {0, 0, 1};
}

// Where in the piece a rule applies; a rule that looks back applies only where there are notes
// to look at.
enum class RuleWhere { Everywhere, First, Middle, Last, AfterFirst, Penultimate };

enum class RuleRole {
    Requires,  // every note where it applies passes it
    Allows,    // one of the allowing rules in force admits a note where they apply
    Widens,    // changes what other rules allow; read by their tests
    Inert,     // a switch that changes nothing
};

// The kind of interval against the cantus an allowing rule admits, or a widening rule extends;
// the checker names the rule of a note's kind when the note is not admitted.
enum class IntervalKind : std::uint8_t {
    None,
    Unisons,
    Thirds,
    MinorSixths,
    MajorSixths,
    Fifths,
    Octaves,
    Compound,  // the allowed intervals an octave higher
};

// What switching a rule off does: usually lifts it; two Classic rules do more.
enum class WhenOff {
    Lifted,
    NothingPasses,  // nothing passes where it applies
    FreesPosition,  // no test at all applies where it applies
};

// What a note's tests may read.
struct NoteFacts {
    const SearchProblem& problem;
    const ModeSpelling& spelling;
    int b;                                  // the position, 1..length
    int x;                                  // the soprano there
    int prev1;                              // the soprano at b - 1, kNoNote at the first position
    int prev2;                              // the soprano at b - 2, kNoNote before the third
    const HarmonyTable* harmony = nullptr;  // the search's table of intervals, when it has one

    // Inline, defined in engine/candidates.h and engine/rule_tests.h: the search asks them for
    // every note it tries.
    inline int Cf(int position) const;
    inline bool On(int rule) const;
    // The spelled interval of a soprano pitch against the cantus at a position.
    inline SpelledInterval Against(int position, int soprano) const;
};

using NoteTest = bool (*)(const NoteFacts&);
using PairTest = bool (*)(int earlier, int later);              // pitches alone: tabulated once
using TripleTest = bool (*)(int first, int second, int third);  // likewise; first may be kNoNote
// The memory after the note, or kBroken. Memory starts at 0 and fits in the rule's memoryBits. A
// step reads the note and the one before it, never prev2: what a rule needs of older notes it
// keeps in its memory. The counting passes rely on it and hand it no prev2.
using MemoryStep = int (*)(const NoteFacts&, int memory);
inline constexpr int kBroken = -1;
// What the search's state holds of all the whole-line rules in force together.
inline constexpr int kStateMemoryBits = 47;
// A whole-line rule that bounds how often something happens in the line (at most half the moves
// leaps) may also say so apart from the rest of its memory. The count then keeps, for each state
// without the tally, the ways to finish by how many times it happens in them, rather than a state
// for every tally so far. Both readings must break the same lines: `rest` with the tally at most
// `most` wherever the memory step does.
struct LineTally {
    MemoryStep rest;  // the rule's memory without the tally
    int restBits;
    bool (*happens)(const NoteFacts&);  // whether the note adds one to the tally
    int (*most)(const SearchProblem&);  // how many times at most in the whole line
};
inline constexpr int kMostTally = 15;  // no tally's bound is higher

// Where the checker marks a rule broken at position `broken` of `soprano` (s(1) at index 0),
// when that is not the note that broke it: the B flat a line does not leave for an F, the
// climax sung again.
using MarkTest = int (*)(std::span<const std::int16_t> soprano, int broken);

struct RuleEntry {
    Rulebook rulebook;
    int number;  // the switch's index and the check box's number
    RuleFamily family;
    std::string_view identifier;
    std::string_view meaning;      // a short name, as the checker reports it
    std::string_view explanation;  // for a student: what the rule asks and why
    bool defaultOn;
    RuleLooks looks;
    RuleWhere where;
    RuleRole role = RuleRole::Requires;
    // The test: one of these, by what the rule looks at.
    NoteTest note = nullptr;
    PairTest pair = nullptr;
    TripleTest triple = nullptr;
    MemoryStep memory = nullptr;
    int memoryBits = 0;                // how wide its memory is
    const LineTally* tally = nullptr;  // the memory read as a tally and the rest, for the count
    MarkTest marks = nullptr;
    WhenOff whenOff = WhenOff::Lifted;
    // For an allowing or widening rule: the kind of interval it speaks for.
    IntervalKind admits = IntervalKind::None;
    // How a check sentence ends when the rule is broken: "the rules in force allow only major
    // thirds". Empty: the meaning is used.
    std::string_view fault = {};
    // The check box's text in the rules window; empty: the meaning, capitalised.
    std::string_view label = {};
    // What the rule says where it asks something else of a counterpoint below the cantus; each
    // empty one as above, with "the counterpoint" for "the soprano".
    struct Words {
        std::string_view meaning, explanation, fault;
    } below = {};
};

// A rule's words for a counterpoint above or below the cantus.
struct RuleWords {
    std::string meaning, explanation, fault;
};
// Words that name the mode's own notes carry "{flat}" (B flat in D Dorian, E flat in G Dorian),
// "{natural}" (B), "{partner}" (the F beside the flat), "{below}" (the A under it) and
// "{leading}" (the raised leading tone): with a spelling they name the notes of its mode, without
// one those of D Dorian.
RuleWords WordsOf(const RuleEntry& rule, bool below, const ModeSpelling* spelling = nullptr);
std::string InMode(std::string_view words, const ModeSpelling* spelling);

// The check box's text of a rule.
std::string RuleLabel(const RuleEntry& rule);
using RuleInfo = RuleEntry;

// A rulebook's rules in the order the checker reports them within a position.
std::span<const RuleEntry> RulesOf(Rulebook rulebook);
const RuleEntry* FindRule(Rulebook rulebook, int number);
RuleSwitchSet DefaultSwitches(Rulebook rulebook);
// The Strict set, after Salzer & Schachter and Jeppesen: every rule of the rulebook on. Textbook
// only: Classic's rules have no stricter reading.
std::optional<RuleSwitchSet> StrictSwitches(Rulebook rulebook);

// The Classic rulebook, which most of the program and its files speak of.
inline std::span<const RuleEntry> RuleCatalogue() {
    return RulesOf(Rulebook::Classic);
}
inline const RuleEntry* FindRule(int number) {
    return FindRule(Rulebook::Classic, number);
}
inline RuleSwitchSet DefaultRuleSwitches() {
    return DefaultSwitches(Rulebook::Classic);
}

// Whether the rule applies at position b of a piece of `length` notes, given what it looks at.
bool AppliesAt(const RuleEntry& rule, int b, int length);

// How many notes before position b the rule reads there.
inline int NotesBackAt(const RuleEntry& rule, int b) {
    const int back = LookBackOf(rule.looks).reads;
    return back < b ? back : b - 1;
}

// The rule of a rulebook that widens the allowed intervals to their compounds; none in Textbook.
const RuleEntry* CompoundRule(Rulebook rulebook);

// The allow/require logic of one position, which the search (on masks of candidates) and the
// checker (on one note) both follow: a rule switched off may free the position of every test;
// otherwise the allowing rules in force admit notes and every requirement in force judges them.
bool FreedAt(std::span<const RuleEntry> rules, const RuleSwitchSet& on, int b, int length);

// What a requirement asks at a position.
enum class Demand {
    NotHere,  // it does not apply, or is not a requirement
    Test,     // it is on: its test judges
    Lifted,   // it is off
    Refuse,   // it is off and nothing passes where it applies
};
Demand DemandAt(const RuleEntry& rule, const RuleSwitchSet& on, int b, int length);

// The notes the allowing rules in force admit at b, each rule's by `admitted(rule, so far)`; none
// when no allowing rule applies there, so that every note is admitted.
template <typename Set, typename Admitted>
std::optional<Set> AllowedAt(std::span<const RuleEntry> rules, const RuleSwitchSet& on, int b,
                             int length, Admitted admitted) {
    std::optional<Set> allowed;
    for (const RuleEntry& rule : rules) {
        if (rule.role != RuleRole::Allows || !AppliesAt(rule, b, length)) continue;
        if (!allowed) allowed = Set{};
        if (RuleOn(on, rule.number))
            allowed = static_cast<Set>(*allowed | admitted(rule, *allowed));
    }
    return allowed;
}

// A rulebook's numbers are distinct and below the limit: checked where each table is defined.
template <std::size_t N>
consteval bool NumbersFit(const RuleEntry (&rules)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (rules[i].number < 0 || rules[i].number >= kRuleNumberLimit) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (rules[j].number == rules[i].number) return false;
    }
    return true;
}

}  // namespace discant
