#include "engine/violation_words.h"

#include <vector>

namespace discant {

namespace {

std::string WithArticle(const std::string& words) {
    const bool vowel =
        !words.empty() && std::string_view("aeio").find(words[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + words;
}

std::string Direction(int from, int to) {
    return to > from ? " up" : to < from ? " down" : "";
}

class Sentence {
  public:
    Sentence(const SearchProblem& problem, std::span<const std::int16_t> soprano,
             const Violation& v)
        : p_(problem), s_(soprano), v_(v), spelling_(SpellingOf(problem)) {}

    std::string Say() const {
        std::string text = "Bar " + std::to_string(v_.position) + ": ";
        if (v_.id == kRangeId)
            return text + Name(S(v_.position)) + " lies outside the soprano's range (" +
                   Name(RND_MIN) + " to " + Name(RND_MAX - 1) + ")";
        if (v_.id == kAllowedIntervalsId) return text + NotAllowed();
        const RuleEntry* rule = FindRule(p_.rulebook, *v_.rule);
        const std::string fault(rule->fault.empty() ? rule->meaning : rule->fault);
        return text + What(*rule) + "; " + fault + Reference(rule->number);
    }

  private:
    // What the rule saw, by what it looks at.
    std::string What(const RuleEntry& rule) const {
        const int b = v_.position;
        switch (rule.looks) {
            case RuleLooks::Step:
                return "the soprano moves from " + Name(S(b - 1)) + " to " + Name(S(b)) + ", " +
                       Melodic(S(b - 1), S(b));
            case RuleLooks::PreviousStep:
                return "the soprano moved from " + Name(S(b - 2)) + " to " + Name(S(b - 1)) + ", " +
                       Melodic(S(b - 2), S(b - 1));
            case RuleLooks::TwoBack:
            case RuleLooks::ThreeNotes: {
                std::string notes = "the soprano sings ";
                for (int at = std::max(1, b - 2); at <= b; ++at)
                    notes += Name(S(at)) + (at < b ? ", " : "");
                return notes;
            }
            case RuleLooks::Motion:
                return Harmony(b) + ", after " + Name(S(b - 1)) + " over " + Name(Cf(b - 1)) +
                       (Sign(S(b) - S(b - 1)) != 0 &&
                                Sign(S(b) - S(b - 1)) == Sign(Cf(b) - Cf(b - 1))
                            ? ", both voices moving" + Direction(S(b - 1), S(b))
                            : "");
            default:
                return Harmony(b);
        }
    }

    // The Classic rulebook's allowing rules: which of them speaks for this interval.
    std::string NotAllowed() const {
        const int b = v_.position;
        if (b == p_.length && b > 1)
            return "no last note is allowed while the rule for the last interval is off" +
                   Reference(kHRulesEndOn135);
        const SpelledInterval interval = IntervalBetween(spelling_, Cf(b), S(b));
        std::vector<const RuleEntry*> on;
        const RuleEntry* speaks = nullptr;
        for (const RuleEntry& rule : RulesOf(p_.rulebook)) {
            if (rule.role != RuleRole::Allows) continue;
            if (RuleOn(p_.rules, rule.number)) on.push_back(&rule);
            if (ForClass(rule, interval)) speaks = &rule;
        }
        std::string text = Harmony(b) + "; ";
        if (speaks != nullptr && !RuleOn(p_.rules, speaks->number))
            return text + "the rule that allows " + std::string(speaks->fault) + " is off" +
                   Reference(speaks->number);
        if (speaks != nullptr && interval.number > 8)
            return text +
                   "intervals beyond the octave are allowed only with rule 24 on, and only "
                   "for thirds, fifths and sixths" +
                   Reference(kHRulesPlusOct);
        if (speaks != nullptr)
            return text + "the rules in force allow only " + std::string(speaks->fault) +
                   Reference(speaks->number);
        if (on.empty()) return text + "no rule in force allows any interval here";
        text += "the rules in force allow only ";
        for (std::size_t i = 0; i < on.size(); ++i) {
            if (i > 0) text += i + 1 == on.size() ? " and " : ", ";
            text += on[i]->fault;
        }
        return text;
    }

    // Whether an allowing rule is the one for the interval's kind (thirds, sixths of a quality..).
    static bool ForClass(const RuleEntry& rule, const SpelledInterval& interval) {
        const std::string_view f = rule.fault;
        const int n = interval.SimpleNumber();
        if (n == 3) return f.ends_with("thirds");
        if (n == 6)
            return interval.quality == Quality::Minor ? f == "minor sixths" : f == "major sixths";
        if (n == 5) return f.ends_with("fifths");
        if (n == 8) return f == "octaves" || (interval.number == 1 && f == "unisons");
        if (n == 1) return f == "unisons";
        return false;
    }

    // " (rule 21, Allow thirds)": the number and the name the rules window gives it.
    std::string Reference(int number) const {
        const RuleEntry* rule = FindRule(p_.rulebook, number);
        return " (rule " + std::to_string(number) + (rule ? ", " + RuleLabel(*rule) : "") + ")";
    }

    std::string Harmony(int b) const {
        return Name(S(b)) + " over " + Name(Cf(b)) + " is " +
               WithArticle(IntervalWords(IntervalBetween(spelling_, Cf(b), S(b))));
    }
    std::string Melodic(int from, int to) const {
        return WithArticle(IntervalWords(IntervalBetween(spelling_, from, to))) +
               Direction(from, to);
    }
    static int Sign(int value) { return (value > 0) - (value < 0); }

    std::string Name(int pitch) const { return SpelledName(spelling_, pitch); }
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
