/*
 * Puts counts, explanations and hints into English sentences, without searching or counting
 * anything itself. ExplanationLine makes the short message and ExplanationDetails the full list;
 * ExplanationLines joins the two and drops what would be said twice. That joining depends on the
 * order and exact wording of the details, so the three must be changed together. HintSentence
 * stands apart and words the outcome of HintFor.
 */
#include "engine/explanation_words.h"

#include "engine/mode_spelling.h"
#include "engine/soprano_count.h"

namespace discant {

namespace {

// At most this many changes fit the message line; the pane lists them all.
constexpr std::size_t kChangesInLine = 3;

std::string Switched(const Relaxation& r) {
    return "rule " + std::to_string(r.rule) + (r.on ? " on" : " off");
}

std::string ModeTitle(int keyMode) {
    return std::string(KeyModeDisplayName(keyMode));
}

}  // namespace

std::string SopranoCount(LineCount count) {
    return CountDigits(count) + (count == 1 ? " soprano" : " sopranos");
}

// Expects a count above zero; ExplanationLine calls it only for a solvable problem.
std::string CountLine(LineCount count) {
    if (count == 1) return "The only soprano under these rules";
    return "One of " + SopranoCount(count) + " under these rules";
}

std::string ExplanationLine(const Explanation& e) {
    if (e.solvable) return CountLine(e.count);
    std::string line = e.noIntervalAllowed
                           ? "No soprano under these rules: no interval is allowed at all."
                           : "No soprano under these rules.";
    std::vector<std::string> ways;
    // Explain sorts the relaxations by rule number, so the line shows the lowest numbers, not the
    // changes that give the most sopranos.
    for (const Relaxation& r : e.relaxations) {
        if (ways.size() == kChangesInLine) break;
        ways.push_back(Switched(r) + " (" + SopranoCount(r.count) + ")");
    }
    // The first mode is added beyond the limit on rules, so the line offers at most four ways.
    if (!e.modes.empty()) {
        const ModeCount& m = e.modes.front();
        ways.push_back("in " + ModeTitle(m.mode) + " (" + CountDigits(m.count) + ")");
    }
    if (ways.empty()) return line + " No single change of a rule or of the mode gives one.";
    line += " Possible with ";
    for (std::size_t i = 0; i < ways.size(); ++i) {
        // The last way is joined by ", or ", even when there are just two: "rule 4 off (12
        // sopranos), or in Major (403)".
        if (i > 0) line += i + 1 == ways.size() ? ", or " : ", ";
        line += ways[i];
    }
    return line + ".";
}

// Exactly one headline must come first, because ExplanationLines skips the first entry.
std::vector<std::string> ExplanationDetails(const Explanation& e, Rulebook rulebook, int length) {
    std::vector<std::string> lines;
    if (e.solvable) {
        lines.push_back(SopranoCount(e.count) + " under these rules.");
    } else {
        lines.push_back("No soprano under these rules.");
        lines.push_back(e.reach == 0 ? "No note is allowed in bar 1."
                                     : "A soprano gets as far as bar " + std::to_string(e.reach) +
                                           " of " + std::to_string(length) + ".");
    }
    if (e.noIntervalAllowed)
        lines.push_back("No interval is allowed at all: every rule that allows one is off.");
    for (const Relaxation& r : e.relaxations) {
        const RuleEntry* rule = FindRule(rulebook, r.rule);
        // A number the rulebook does not know is listed without its meaning.
        const std::string words = rule != nullptr ? " (" + std::string(rule->meaning) + ")" : "";
        lines.push_back("With " + Switched(r) + words + ": " + SopranoCount(r.count) + ".");
    }
    for (const ModeCount& m : e.modes)
        lines.push_back("In " + ModeTitle(m.mode) + ": " + SopranoCount(m.count) + ".");
    return lines;
}

std::vector<std::string> ExplanationLines(const Explanation& e, Rulebook rulebook, int length) {
    std::vector<std::string> details = ExplanationDetails(e, rulebook, length);
    std::vector<std::string> lines{ExplanationLine(e)};
    // The first detail is the count or "No soprano under these rules.", which the line begins
    // with; so does "no interval is allowed at all" where it is said.
    for (std::size_t i = 1; i < details.size(); ++i) {
        // Recognizes the sentence by its opening words, so rewording it in ExplanationDetails
        // would let the repetition through.
        const bool said = e.noIntervalAllowed && details[i].starts_with("No interval is allowed");
        if (!said) lines.push_back(std::move(details[i]));
    }
    return lines;
}

std::string HintSentence(const SearchProblem& problem, const SopranoHint& hint) {
    if (!hint.position) return "The soprano is whole and breaks no rule.";
    const std::string bar = "Bar " + std::to_string(*hint.position) + ": ";
    if (hint.completable) {
        const ModeSpelling spelling = SpellingOf(problem);
        std::string notes;
        // Testing for the first note before the last keeps a single note free of any joiner. Two
        // notes read "A4 or C5", three "A4, C5 or E5".
        for (std::size_t i = 0; i < hint.notes.size(); ++i)
            notes += (i == 0                       ? ""
                      : i + 1 == hint.notes.size() ? " or "
                                                   : ", ") +
                     SpelledName(spelling, hint.notes[i]);
        return bar + "the soprano can still be finished from " + notes + ".";
    }
    // HintFor walks backwards from the stuck bar, so this is the nearest earlier bar where another
    // note helps.
    if (hint.changeFrom)
        return bar + "no note leads to a soprano after the notes before it; a different note in " +
               "bar " + std::to_string(*hint.changeFrom) + " still can.";
    // Reached when neither this bar nor a change in any earlier one leads on, which rules out
    // every soprano, so no bar is named.
    return "No soprano fits this cantus under these rules.";
}

}  // namespace discant
