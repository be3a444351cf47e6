/*
 * Searches for a soprano line by drawing random candidates and backtracking, with the rules asked
 * one by one through their predicates. LiteralSearch walks the positions from 1 up to the length
 * and steps back when a position has used up its candidates. It shares Accepts with
 * LiteralAccepts, which answers for a single candidate and keeps the mode's spelling between
 * calls.
 */
#include "tests/support/literal_search.h"

#include "engine/violations.h"

namespace discant::testing {

namespace {

// Every rule of the rulebook asked directly, one candidate at a time, in catalogue order.
bool Accepts(const SearchProblem& p, const ModeSpelling& spelling,
             const std::array<std::int16_t, kPositions>& s, int b, int x) {
    const auto rules = RulesOf(p.rulebook);
    auto on = [&](const RuleEntry& rule) { return RuleOn(p.rules, rule.number); };
    auto applies = [&](const RuleEntry& rule) { return AppliesAt(rule, b, p.length); };
    // A missing earlier note is kNoNote: at position 2 the note before is s[1] and the one before
    // that is kNoNote.
    auto facts = [&](int at, int pitch) {
        return NoteFacts{p,
                         spelling,
                         at,
                         pitch,
                         at >= 2 ? s[static_cast<std::size_t>(at - 1)] : kNoNote,
                         at >= 3 ? s[static_cast<std::size_t>(at - 2)] : kNoNote};
    };
    // A switched-off rule that frees the position accepts the candidate outright, so this has to
    // be settled before another rule can refuse it.
    for (const RuleEntry& rule : rules) {
        if (rule.whenOff == WhenOff::FreesPosition && applies(rule) && !on(rule)) return true;
    }
    bool anyAllows = false, admitted = false;
    for (const RuleEntry& rule : rules) {
        if (!applies(rule)) continue;
        int memory = 0;
        if (rule.role == RuleRole::Allows) {
            // Set even when the rule is off: if the Allows rules that apply here are all off,
            // nothing is admitted and the candidate fails.
            anyAllows = true;
            admitted = admitted || (on(rule) && RulePasses(rule, facts(b, x), memory));
            continue;
        }
        if (rule.role != RuleRole::Requires) continue;
        if (!on(rule)) {
            if (rule.whenOff == WhenOff::NothingPasses) return false;
            continue;
        }
        // A whole-line rule's memory is replayed over the notes before.
        for (int at = 1; at < b && rule.looks == RuleLooks::WholeLine; ++at) {
            if (!AppliesAt(rule, at, p.length)) continue;
            RulePasses(rule, facts(at, s[static_cast<std::size_t>(at)]), memory);
        }
        if (!RulePasses(rule, facts(b, x), memory)) return false;
    }
    return !anyAllows || admitted;
}

}  // namespace

bool LiteralAccepts(const SearchProblem& p, const std::array<std::int16_t, kPositions>& s, int b,
                    int x) {
    // The tests ask many candidates of one problem in a row: spell its mode once.
    static SearchProblem spelled;
    // Both statics outlive the call, so calls must not overlap on several threads. The switches
    // and the rulebook are read from p in Accepts, not from the kept copy.
    static ModeSpelling spelling = SpellingOf(spelled);
    if (p.cantus != spelled.cantus || p.length != spelled.length ||
        p.keyNumber != spelled.keyNumber || p.keyModeNumber != spelled.keyModeNumber) {
        spelled = p;
        spelling = SpellingOf(p);
    }
    return Accepts(p, spelling, s, b, x);
}

LiteralOutcome LiteralSearch(const SearchProblem& problem, RandomSource& random) {
    const ModeSpelling spelling = SpellingOf(problem);
    LiteralOutcome outcome;
    std::array<int, kPositions> count{};
    // Indexed by the pitch itself, so a drawn note has to be below RND_MAX.
    std::array<std::array<bool, RND_MAX>, kPositions> tried{};
    const int L = problem.length;
    int b = 1;
    while (b <= L) {
        const auto at = static_cast<std::size_t>(b);
        // kCandidates must not exceed the number of different pitches that can be drawn, or this
        // count would not be reached and the loop would not end.
        if (count[at] == kCandidates) {
            // Cleared before stepping back, so that the position starts afresh under a new note
            // before it. The earlier position keeps its own tried set and goes on to other notes.
            tried[at] = {};
            count[at] = 0;
            b -= 1;
            // Position 1 has run out: no line exists, and complete stays false.
            if (b == 0) return outcome;
            continue;
        }
        const int x = GetARandomNote(random, RND_MIN, RND_MAX);
        // Repeated notes count as draws too, but not towards the candidates tried.
        ++outcome.draws;
        if (tried[at][static_cast<std::size_t>(x)]) continue;
        tried[at][static_cast<std::size_t>(x)] = true;
        count[at] += 1;
        if (!Accepts(problem, spelling, outcome.soprano, b, x)) continue;
        outcome.soprano[at] = static_cast<std::int16_t>(x);
        b += 1;
    }
    outcome.complete = true;
    return outcome;
}

}  // namespace discant::testing
