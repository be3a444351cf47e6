/*
 * Replays a finished line against the rulebook and collects what it breaks. At each bar the range
 * is tested first, then the allowing rules as a group, then the rules that demand a test there.
 * Rules with a memory carry it from bar to bar in one slot each, so bars must be visited once and
 * in order. A rule may mark a bar before the one being judged, so the results are sorted by
 * position at the end.
 */
#include "engine/violations.h"

#include <algorithm>
#include <cassert>

#include "engine/rule_tests.h"

namespace discant {

namespace {

constexpr std::string_view kAllowedExplanation =
    "Between the first and the last note the soprano stands at one of the intervals that the "
    "allowing rules in force name.";
constexpr std::string_view kNoEndExplanation =
    "With the rule for the last interval off, no last note is allowed at all.";

// Whether an allowing rule's kind of interval is the interval's (thirds, sixths of a quality..).
bool ForKind(const RuleEntry& rule, const SpelledInterval& interval) {
    const int n = interval.SimpleNumber();
    switch (rule.admits) {
        case IntervalKind::Thirds:
            return n == 3;
        case IntervalKind::MinorSixths:
            return n == 6 && interval.quality == Quality::Minor;
        case IntervalKind::MajorSixths:
            // Any sixth whose quality is not minor counts here, so no sixth is left without a
            // kind.
            return n == 6 && interval.quality != Quality::Minor;
        case IntervalKind::Fifths:
            return n == 5;
        case IntervalKind::Octaves:
            return n == 8;
        case IntervalKind::Unisons:
            // A unison counts even when its simple number comes out as 8. It then fits the octave
            // kind above as well, and AllowingRuleFor decides between them.
            return n == 1 || (n == 8 && interval.number == 1);
        default:
            return false;
    }
}

// Good for one run: the rule memories are not reset and Run moves the results out.
class Checker {
  public:
    Checker(const SearchProblem& problem, std::span<const std::int16_t> soprano)
        : p_(problem),
          s_(soprano),
          spelling_(SpellingOf(problem)),
          rules_(RulesOf(problem.rulebook)),
          memory_(rules_.size(), 0) {}

    std::vector<Violation> Run() {
        for (b_ = 1; b_ <= p_.length; ++b_) Position();
        // Stable, so violations in one bar keep the order they were found in. One found at bar 5
        // but marked at bar 3 moves ahead of those in bar 4 and follows those already found at bar
        // 3.
        std::ranges::stable_sort(out_, {}, &Violation::position);
        return std::move(out_);
    }

  private:
    void Position() {
        const int x = S(b_);
        // Being out of range does not end the bar's checks, so one note can yield further
        // violations below.
        if (!IsCandidate(x)) Add({}, kRangeId, "outside the candidate range 33-91", {});
        // Missing earlier notes are given as kNoNote: both at bar 1, only the second at bar 2.
        const NoteFacts facts{
            p_, spelling_, b_, x, b_ >= 2 ? S(b_ - 1) : kNoNote, b_ >= 3 ? S(b_ - 2) : kNoNote};
        // A freed bar skips the rule tests and leaves their memories as they were; a range
        // violation already added stays.
        if (FreedAt(rules_, p_.rules, b_, p_.length)) return;
        const bool admitted =
            AllowedAt<bool>(rules_, p_.rules, b_, p_.length, [&](const RuleEntry& rule, bool) {
                // The trial gets a throwaway memory, so asking whether the note is admitted cannot
                // disturb the memories kept in memory_. If AllowedAt gives no value, the note
                // counts as admitted.
                int unused = 0;
                return RulePasses(rule, facts, unused);
            }).value_or(true);
        bool allowsReported = false;
        const std::optional<int> allowing = admitted ? std::nullopt : AllowingRuleAtFault(facts);
        for (std::size_t r = 0; r < rules_.size(); ++r) {
            const RuleEntry& rule = rules_[r];
            // The allowing rules fail as a group, so they yield one violation, placed where the
            // first one that applies stands in the catalogue.
            if (rule.role == RuleRole::Allows && !admitted && !allowsReported && Applies(rule)) {
                Add(allowing, kAllowedIntervalsId, "no allowed interval in force admits it",
                    kAllowedExplanation);
                allowsReported = true;
            }
            switch (DemandAt(rule, p_.rules, b_, p_.length)) {
                case Demand::Refuse:
                    Add(rule.number, kAllowedIntervalsId,
                        "no rule in force allows the last interval", kNoEndExplanation);
                    break;
                case Demand::Test:
                    // A pass updates the rule's slot; a failure leaves it as it was, so later bars
                    // are judged from the last memory that passed.
                    if (!RulePasses(rule, facts, memory_[r])) {
                        RuleWords words = WordsOf(rule, p_.below, &spelling_);
                        Add(rule.number, rule.identifier, std::move(words.meaning),
                            std::move(words.explanation));
                        if (rule.marks != nullptr) {
                            // Moves the violation just added to the bar the rule marks, kept
                            // within 1 to the current bar. A rule failing at bar 6 and marking bar
                            // 4 gets position 4 and judgedAt 6; a mark on bar 6 itself leaves
                            // judgedAt at 0.
                            out_.back().position = std::clamp(rule.marks(s_, b_), 1, b_);
                            if (out_.back().position != b_) out_.back().judgedAt = b_;
                        }
                    }
                    break;
                default:
                    break;
            }
        }
    }

    // The rule a note outside every allowed interval breaks: the rule for its kind of interval
    // when that rule is off and would admit it, or is on and refuses it as it stands within the
    // octave (a minor third where only major ones are allowed); the rule for compound intervals
    // when it is off and would admit the compound interval. None when no single rule keeps the note
    // out.
    std::optional<int> AllowingRuleAtFault(const NoteFacts& facts) const {
        const SpelledInterval interval = facts.Against(b_, facts.x);
        const RuleEntry* speaks = AllowingRuleFor(p_.rulebook, interval);
        if (speaks == nullptr) return std::nullopt;
        // If the rule would refuse the note even when on, its switch alone is not what keeps the
        // note out, so none is named.
        if (!On(*speaks))
            return PassesWith(*speaks, facts, {}) ? std::optional(speaks->number) : std::nullopt;
        // The rule is on and the interval is within the octave, so the refusal is the rule's own.
        // A tenth goes on to the compound rule, which is blamed only if switching it on lets the
        // note pass.
        if (interval.number <= 8) return speaks->number;
        const RuleEntry* compound = CompoundRule(p_.rulebook);
        if (compound != nullptr && !On(*compound) && PassesWith(*speaks, facts, compound->number))
            return compound->number;
        return std::nullopt;
    }

    // Whether `rule`'s test passes the note with the switch `alsoOn` on as well.
    bool PassesWith(const RuleEntry& rule, const NoteFacts& facts,
                    std::optional<int> alsoOn) const {
        // Works on a copy, so the caller's switches stay as they are. The facts are rebuilt around
        // that copy because the rule's test sees the switches only through them.
        SearchProblem changed = p_;
        if (alsoOn) changed.rules[static_cast<std::size_t>(*alsoOn)] = 1;
        const NoteFacts f{changed, facts.spelling, facts.b, facts.x, facts.prev1, facts.prev2};
        int unused = 0;
        return RulePasses(rule, f, unused);
    }

    bool Applies(const RuleEntry& rule) const { return AppliesAt(rule, b_, p_.length); }
    bool On(const RuleEntry& rule) const { return RuleOn(p_.rules, rule.number); }
    int S(int position) const { return s_[static_cast<std::size_t>(position - 1)]; }

    void Add(std::optional<int> rule, std::string_view id, std::string meaning,
             std::string_view explanation) {
        // Stamps the bar being judged; judgedAt stays 0 unless the caller then moves the position.
        out_.push_back({b_, rule, id, std::move(meaning), std::string(explanation)});
    }

    const SearchProblem& p_;
    std::span<const std::int16_t> s_;
    ModeSpelling spelling_;
    std::span<const RuleEntry> rules_;
    // One slot per rule, at the rule's index in rules_, starting from 0.
    std::vector<int> memory_;
    int b_ = 0;
    std::vector<Violation> out_;
};

}  // namespace

const RuleEntry* AllowingRuleFor(Rulebook rulebook, const SpelledInterval& interval) {
    const RuleEntry* speaks = nullptr;
    // There is no early exit: when an interval fits two kinds, the later catalogue entry wins.
    for (const RuleEntry& rule : RulesOf(rulebook))
        if (rule.role == RuleRole::Allows && ForKind(rule, interval)) speaks = &rule;
    return speaks;
}

bool RulePasses(const RuleEntry& rule, const NoteFacts& f, int& memory) {
    switch (rule.looks) {
        case RuleLooks::Note:
        case RuleLooks::Motion:
            return rule.note(f);
        case RuleLooks::Step:
            // A step rule may have a test on two pitches or one on the full facts; the pitch test
            // is used when present.
            return rule.pair != nullptr ? rule.pair(f.prev1, f.x) : rule.note(f);
        case RuleLooks::TwoBack:
            return rule.pair(f.prev2, f.x);
        case RuleLooks::PreviousStep:
            return rule.pair(f.prev2, f.prev1);
        case RuleLooks::ThreeNotes:
            return rule.triple != nullptr ? rule.triple(f.prev2, f.prev1, f.x) : rule.note(f);
        case RuleLooks::WholeLine: {
            // The new memory is stored only if the line is not broken, so a caller's memory
            // survives a failure.
            const int next = rule.memory(f, memory);
            if (next == kBroken) return false;
            memory = next;
            return true;
        }
        case RuleLooks::Nothing:
            return true;
    }
    return true;
}

std::vector<Violation> CheckSoprano(const SearchProblem& problem,
                                    std::span<const std::int16_t> soprano) {
    // The checker reads up to index length - 1 without a check of its own, so the line must hold
    // one note for each bar.
    assert(static_cast<int>(soprano.size()) == problem.length);
    return Checker(problem, soprano).Run();
}

}  // namespace discant
