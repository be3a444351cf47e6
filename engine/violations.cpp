#include "engine/violations.h"

#include <cassert>

namespace discant {

namespace {

constexpr std::string_view kAllowedExplanation =
    "Between the first and the last note the soprano stands at one of the intervals that the "
    "allowing rules in force name.";
constexpr std::string_view kNoEndExplanation =
    "With the rule for the last interval off, no last note is allowed at all.";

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
        return std::move(out_);
    }

  private:
    void Position() {
        const int x = S(b_);
        if (!IsCandidate(x)) Add({}, kRangeId, "outside the candidate range 33-91", {});
        const NoteFacts facts{
            p_, spelling_, b_, x, b_ >= 2 ? S(b_ - 1) : kNoNote, b_ >= 3 ? S(b_ - 2) : kNoNote};
        for (const RuleEntry& rule : rules_) {
            if (rule.whenOff == WhenOff::FreesPosition && Applies(rule) && !On(rule)) return;
        }
        bool anyAllows = false, admitted = false;
        for (const RuleEntry& rule : rules_) {
            if (rule.role != RuleRole::Allows || !Applies(rule)) continue;
            anyAllows = true;
            int unused = 0;
            if (On(rule) && RulePasses(rule, facts, unused)) admitted = true;
        }
        bool allowsReported = false;
        for (std::size_t r = 0; r < rules_.size(); ++r) {
            const RuleEntry& rule = rules_[r];
            if (!Applies(rule)) continue;
            switch (rule.role) {
                case RuleRole::Allows:
                    if (anyAllows && !admitted && !allowsReported) {
                        Add({}, kAllowedIntervalsId, "no allowed interval in force admits it",
                            kAllowedExplanation);
                        allowsReported = true;
                    }
                    break;
                case RuleRole::Requires:
                    if (!On(rule)) {
                        if (rule.whenOff == WhenOff::NothingPasses)
                            Add({}, kAllowedIntervalsId,
                                "no rule in force allows the last interval", kNoEndExplanation);
                    } else if (!RulePasses(rule, facts, memory_[r])) {
                        Add(rule.number, rule.identifier, rule.meaning, rule.explanation);
                    }
                    break;
                default:
                    break;
            }
        }
    }

    bool Applies(const RuleEntry& rule) const { return AppliesAt(rule, b_, p_.length); }
    bool On(const RuleEntry& rule) const { return RuleOn(p_.rules, rule.number); }
    int S(int position) const { return s_[static_cast<std::size_t>(position - 1)]; }

    void Add(std::optional<int> rule, std::string_view id, std::string_view meaning,
             std::string_view explanation) {
        out_.push_back({b_, rule, id, meaning, explanation});
    }

    const SearchProblem& p_;
    std::span<const std::int16_t> s_;
    ModeSpelling spelling_;
    std::span<const RuleEntry> rules_;
    std::vector<int> memory_;
    int b_ = 0;
    std::vector<Violation> out_;
};

}  // namespace

bool RulePasses(const RuleEntry& rule, const NoteFacts& f, int& memory) {
    switch (rule.looks) {
        case RuleLooks::Note:
        case RuleLooks::Motion:
            return rule.note(f);
        case RuleLooks::Step:
            return rule.pair != nullptr ? rule.pair(f.prev1, f.x) : rule.note(f);
        case RuleLooks::TwoBack:
            return rule.pair(f.prev2, f.x);
        case RuleLooks::PreviousStep:
            return rule.pair(f.prev2, f.prev1);
        case RuleLooks::ThreeNotes:
            return rule.triple != nullptr ? rule.triple(f.prev2, f.prev1, f.x) : rule.note(f);
        case RuleLooks::WholeLine: {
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
    assert(static_cast<int>(soprano.size()) == problem.length);
    return Checker(problem, soprano).Run();
}

}  // namespace discant
