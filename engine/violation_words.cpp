/*
 * Turns one violation into a sentence for a musician. A short-lived formatter holds the problem,
 * the line and the violation, opens with the bar, then takes one of three paths by the violation's
 * id: out of range, no allowed interval, or a rule that failed its test. The last path describes
 * the notes the rule looks at, then adds the rule's own fault words and its number. One spelling,
 * built from the problem at the start, supplies the pitch and interval names.
 */
#include "engine/violation_words.h"

#include <vector>

namespace discant {

namespace {

// Equal pitches give no word, so a repeated note is described by its interval alone.
std::string Direction(int from, int to) {
    return to > from ? " up" : to < from ? " down" : "";
}

// Keeps references and a span, not copies, so the problem, the line and the violation must outlive
// it. ViolationSentence builds and uses it within one expression.
class Sentence {
  public:
    Sentence(const SearchProblem& problem, std::span<const std::int16_t> soprano,
             const Violation& v)
        : p_(problem), s_(soprano), v_(v), spelling_(SpellingOf(problem)) {}

    std::string Say() const {
        std::string text = "Bar " + std::to_string(v_.position) + ": ";
        // The id is tested before the rule is read, because a range violation carries no rule and
        // an allowed-intervals one may carry none.
        if (v_.id == kRangeId)
            return text + Name(S(v_.position)) + " lies outside the " + Voice() + "'s range (" +
                   Name(RND_MIN) + " to " + Name(RND_MAX - 1) + ")";
        if (v_.id == kAllowedIntervalsId) return text + NotAllowed();
        // Any other id comes from a failed test, which sets the rule's number, so it is read here
        // unchecked. The violation must have been found under the same rulebook.
        const RuleEntry* rule = FindRule(p_.rulebook, *v_.rule);
        return text + What(*rule) + "; " + WordsOf(*rule, p_.below, &spelling_).fault +
               Reference(rule->number);
    }

  private:
    // What the rule saw, by what it looks at.
    std::string What(const RuleEntry& rule) const {
        // The bar where the rule failed, which can be later than the bar that opens the sentence.
        // With position 4 and judgedAt 6, a step rule speaks of notes 5 and 6 after "Bar 4".
        const int b = v_.JudgedAt();
        switch (rule.looks) {
            case RuleLooks::Step:
                return "the " + Voice() + " moves from " + Name(S(b - 1)) + " to " + Name(S(b)) +
                       ", " + Melodic(S(b - 1), S(b));
            case RuleLooks::PreviousStep:
                return "the " + Voice() + " moved from " + Name(S(b - 2)) + " to " +
                       Name(S(b - 1)) + ", " + Melodic(S(b - 2), S(b - 1));
            case RuleLooks::TwoBack:
            case RuleLooks::ThreeNotes: {
                std::string notes = "the " + Voice() + " sings ";
                // Starts no earlier than note 1: at bar 2 it lists notes 1 and 2, at bar 5 notes
                // 3, 4 and 5. A rule on notes two apart gets the middle note named as well.
                for (int at = std::max(1, b - 2); at <= b; ++at)
                    notes += Name(S(at)) + (at < b ? ", " : "");
                return notes;
            }
            case RuleLooks::Motion:
                // The closing words appear only when both voices move the same way. Soprano 67 to
                // 69 over cantus 60 to 62 adds "up"; a held voice or contrary motion adds nothing.
                return Harmony(b) + ", after " + Name(S(b - 1)) + Side(b - 1) + Name(Cf(b - 1)) +
                       (Sign(S(b) - S(b - 1)) != 0 &&
                                Sign(S(b) - S(b - 1)) == Sign(Cf(b) - Cf(b - 1))
                            ? ", both voices moving" + Direction(S(b - 1), S(b))
                            : "");
            default:
                return Harmony(b);
        }
    }

    // The Classic rulebook's allowing rules: the one the fault names, or those in force.
    std::string NotAllowed() const {
        const int b = v_.position;
        const std::string reference = v_.rule ? Reference(*v_.rule) : "";
        if (b == p_.length && b > 1)
            return "no last note is allowed while the rule for the last interval is off" +
                   reference;
        const SpelledInterval interval = IntervalBetween(spelling_, Cf(b), S(b));
        const RuleEntry* speaks = AllowingRuleFor(p_.rulebook, interval);
        std::string text = Harmony(b) + "; ";
        const RuleEntry* compound = CompoundRule(p_.rulebook);
        // The checker names this rule only when it is off and switching it on would admit the
        // note.
        if (compound != nullptr && v_.rule == compound->number)
            return text + "intervals beyond the octave are allowed only with rule " +
                   std::to_string(compound->number) +
                   " on, and only for thirds, fifths and sixths" + reference;
        // The named rule can be on, having refused this form of its interval, or off, when it
        // would have admitted the note. The wording follows its switch.
        if (speaks != nullptr && v_.rule == speaks->number) {
            const std::string allows(speaks->fault);
            return text +
                   (RuleOn(p_.rules, speaks->number)
                        ? "the rules in force allow only " + allows
                        : "the rule that allows " + allows + " is off") +
                   reference;
        }
        // No single rule is to blame here, so the sentence lists the allowing rules switched on,
        // in catalogue order.
        std::vector<const RuleEntry*> on;
        for (const RuleEntry& rule : RulesOf(p_.rulebook))
            if (rule.role == RuleRole::Allows && RuleOn(p_.rules, rule.number)) on.push_back(&rule);
        if (on.empty()) return text + "no rule in force allows any interval here";
        text += "the rules in force allow only ";
        for (std::size_t i = 0; i < on.size(); ++i) {
            // One entry stands alone, two give "a and b", three give "a, b and c".
            if (i > 0) text += i + 1 == on.size() ? " and " : ", ";
            text += on[i]->fault;
        }
        return text;
    }

    // " (rule 21, Allow thirds)": the number and the name the rules window gives it.
    std::string Reference(int number) const {
        const RuleEntry* rule = FindRule(p_.rulebook, number);
        return " (rule " + std::to_string(number) + (rule ? ", " + RuleLabel(*rule) : "") + ")";
    }

    // The counterpoint's name as the rules speak of it.
    std::string Voice() const { return p_.below ? "counterpoint" : "soprano"; }
    // " over " or " under ": where the note stands against the cantus, crossed or not.
    std::string Side(int b) const { return S(b) < Cf(b) ? " under " : " over "; }

    std::string Harmony(int b) const {
        return Name(S(b)) + Side(b) + Name(Cf(b)) + " is " +
               WithArticle(IntervalWords(IntervalBetween(spelling_, Cf(b), S(b))));
    }
    std::string Melodic(int from, int to) const {
        return WithArticle(IntervalWords(IntervalBetween(spelling_, from, to))) +
               Direction(from, to);
    }
    static int Sign(int value) { return (value > 0) - (value < 0); }

    std::string Name(int pitch) const { return SpelledName(spelling_, pitch); }
    // Positions count from 1. The soprano's first note sits at index 0, while the cantus is
    // indexed by the position itself, so bar 1 reads s_[0] but cantus[1].
    int S(int position) const { return s_[static_cast<std::size_t>(position - 1)]; }
    int Cf(int position) const { return p_.cantus[static_cast<std::size_t>(position)]; }

    const SearchProblem& p_;
    std::span<const std::int16_t> s_;
    const Violation& v_;
    ModeSpelling spelling_;
};

}  // namespace

std::string ViolationSentence(const SearchProblem& problem, std::span<const std::int16_t> soprano,
                              const Violation& violation) {
    return Sentence(problem, soprano, violation).Say();
}

}  // namespace discant
