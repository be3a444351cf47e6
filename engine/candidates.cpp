/*
 * Works out which pitches may stand at each position of a search, as masks in which bit i is the
 * pitch RND_MIN + i. A search problem is first taken from a piece. The CandidateMasks constructor
 * then prepares, for each position, the mask of the note alone, pointers to tables of pitch-only
 * rules ANDed together, and lists of the rules that must be tested on the spot. Admissible
 * combines these for given previous notes. The tables last for the whole run and are shared under
 * a lock, while the cache of step tests belongs to one object and has no lock.
 */
#include "engine/candidates.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "engine/rule_tests.h"
#include "model/spelling.h"

namespace discant {

namespace {

constexpr int kSlots = kCandidates + 1;  // the candidates and "no note"

// There is no range check: a pitch below RND_MIN wraps to a huge index.
constexpr std::size_t IndexOf(int pitch) {
    return static_cast<std::size_t>(pitch - RND_MIN);
}
// "No note" takes the row after the last real pitch, so a missing first note needs no separate
// table.
constexpr std::size_t SlotOf(int pitch) {
    return pitch == kNoNote ? kCandidates : IndexOf(pitch);
}

using ThreeTable = std::vector<CandidateMask>;  // [slot(first) * kCandidates + index(second)]

// A pitch-only test's table, made once for the whole run.
const PairTable& PairTableOf(const RuleEntry& rule) {
    // Built on the first call, which the language makes safe between threads. The key is the
    // entry's address, so `rule` must be the catalogue's own entry and not a copy; a rule without
    // a pair test makes at() throw.
    static const auto tables = [] {
        std::map<const RuleEntry*, PairTable> made;
        for (Rulebook book : kRulebooks) {
            for (const RuleEntry& r : RulesOf(book)) {
                if (r.pair == nullptr) continue;
                // A new entry of the map starts as all zeros, so the loops need only set the bits
                // of pairs that pass. The row is the earlier pitch and the bit the later one.
                PairTable& table = made[&r];
                for (int i = 0; i < kCandidates; ++i) {
                    for (int j = 0; j < kCandidates; ++j) {
                        if (r.pair(RND_MIN + i, RND_MIN + j))
                            table[static_cast<std::size_t>(i)] |= CandidateMask{1} << j;
                    }
                }
            }
        }
        return made;
    }();
    return tables.at(&rule);
}

// Like PairTableOf, for tests of three pitches. A row stands for the first two notes and its bits
// for the third: first slot 2 and second index 3 give row 2 * kCandidates + 3.
const ThreeTable& ThreeTableOf(const RuleEntry& rule) {
    static const auto tables = [] {
        std::map<const RuleEntry*, ThreeTable> made;
        for (Rulebook book : kRulebooks) {
            for (const RuleEntry& r : RulesOf(book)) {
                if (r.triple == nullptr) continue;
                ThreeTable& table = made[&r];
                table.assign(static_cast<std::size_t>(kSlots * kCandidates), 0);
                for (int first = 0; first < kSlots; ++first) {
                    const int a = first == kCandidates ? kNoNote : RND_MIN + first;
                    for (int i = 0; i < kCandidates; ++i) {
                        CandidateMask& mask =
                            table[static_cast<std::size_t>(first * kCandidates + i)];
                        for (int j = 0; j < kCandidates; ++j) {
                            if (r.triple(a, RND_MIN + i, RND_MIN + j))
                                mask |= CandidateMask{1} << j;
                        }
                    }
                }
            }
        }
        return made;
    }();
    return tables.at(&rule);
}

// The tests of the note alone, from every rule that looks at the note.
CandidateMask NoteMask(const SearchProblem& p, RuleTests& tests, int b) {
    const auto rules = RulesOf(p.rulebook);
    // A freed position skips the permissions and the requirements alike.
    if (FreedAt(rules, p.rules, b, p.length)) return kAllCandidates;
    // The permissions first: they admit few notes, and the requirements need only judge those.
    CandidateMask mask = AllowedAt<CandidateMask>(
                             rules, p.rules, b, p.length,
                             [&](const RuleEntry& rule, CandidateMask already) {
                                 // Asks only about candidates that no earlier permission has
                                 // admitted, since admitting one twice changes nothing. If
                                 // AllowedAt returns no mask, the requirements start from all
                                 // candidates.
                                 return tests.Passing(rule, b, kNoNote, kAllCandidates & ~already);
                             })
                             .value_or(kAllCandidates);
    for (const RuleEntry& rule : rules) {
        if (mask == 0) break;
        if (rule.looks != RuleLooks::Note) continue;
        switch (DemandAt(rule, p.rules, b, p.length)) {
            case Demand::Test:
                // Passing gets the mask so far and its answer replaces it, so each rule judges
                // what the earlier ones left.
                mask = tests.Passing(rule, b, kNoNote, mask);
                break;
            case Demand::Refuse:
                mask = 0;
                break;
            default:
                break;
        }
    }
    return mask;
}

// The AND of the tables of the rules in `set` (bits by catalogue index). The tables are pure, so
// each combination is made once for the run and shared by every thread; an explanation counts on
// several at once.
template <typename Table, typename TableOf>
const Table* Combined(Rulebook rulebook, int kind, std::uint64_t set, const Table& allPass,
                      TableOf tableOf) {
    // Null stands for "no rule to apply"; Admissible then skips the AND. This returns before the
    // lock is taken.
    if (set == 0) return nullptr;
    static std::mutex guard;
    static std::map<std::tuple<Rulebook, int, std::uint64_t>, std::unique_ptr<Table>> made;
    // Held while a table is built too, so a second thread asking for the same set waits for it
    // instead of building its own.
    const std::lock_guard<std::mutex> lock(guard);
    // Nothing is erased from the map and each table has its own allocation, so the pointer handed
    // out stays good while the map grows.
    std::unique_ptr<Table>& known = made[{rulebook, kind, set}];
    if (!known) {
        known = std::make_unique<Table>(allPass);
        const auto rules = RulesOf(rulebook);
        for (std::size_t r = 0; r < rules.size(); ++r) {
            // Bit r stands for rules[r]: a set of 9 (binary 1001) combines rules 0 and 3.
            if (((set >> r) & 1) == 0) continue;
            const Table& one = tableOf(rules[r]);
            for (std::size_t i = 0; i < known->size(); ++i) (*known)[i] &= one[i];
        }
    }
    return known.get();
}

PairTable AllPass() {
    PairTable table;
    table.fill(kAllCandidates);
    return table;
}

}  // namespace

SearchProblem ProblemOf(const Piece& piece, const RuleSwitchSet& rules, Rulebook rulebook) {
    SearchProblem problem;
    problem.length = piece.lengthOfPiece;
    for (int p = 1; p <= piece.lengthOfPiece && p < kPositions; ++p) {
        const Note* cantus = NoteAtBar(piece.Cantus(), p);
        // A bar with no cantus note is entered as pitch 0.
        problem.cantus[static_cast<std::size_t>(p)] = cantus ? cantus->pitch : std::int16_t{0};
    }
    problem.keyNumber = piece.keyNumber;
    problem.keyModeNumber = piece.mode;
    problem.rules = rules;
    problem.rulebook = rulebook;
    problem.below = piece.CounterpointBelow();
    // Must follow the setting of the length, which decides where the reading of spellings stops.
    TakeWrittenSpellings(problem, piece.Cantus());
    return problem;
}

// The first fitting spelling of a pitch class wins. If 61 is written as C sharp and later as D
// flat, the C sharp sets bit 1 of writtenPcs and the D flat is passed over. A spelling that does
// not give the pitch is ignored and leaves the class open for a later one.
void TakeWrittenSpelling(SearchProblem& problem, int pitch, const Spelling& spelling) {
    const int pc = PitchClass(pitch);
    if (((problem.writtenPcs >> pc) & 1) != 0 || !SpellsPitch(spelling, pitch)) return;
    problem.written[static_cast<std::size_t>(pc)] = spelling;
    problem.writtenPcs = static_cast<std::uint16_t>(problem.writtenPcs | (1u << pc));
}

void TakeWrittenSpellings(SearchProblem& problem, const VoiceNotes& notes) {
    for (const Note& note : notes) {
        // Stopping here relies on notes in order of onset. Onsets count from 0, so with a length
        // of 10 the last bar begins at 9 * kTicksPerBar and a note at 10 * kTicksPerBar is already
        // past the end.
        if (note.onset >= problem.length * kTicksPerBar) break;
        TakeWrittenSpelling(problem, note.pitch, note.spelling);
    }
}

// Works on a copy, so the piece keeps its own length and key. The key is the pitch class of the
// first cantus note, 62 giving 2, or 0 when bar 1 has none; the mode stays the piece's.
SearchProblem TypedCantusProblem(const Piece& piece, const RuleSwitchSet& rules,
                                 Rulebook rulebook) {
    Piece typed = piece;
    typed.lengthOfPiece = static_cast<std::int16_t>(std::max(0, TypedCantusBars(piece)));
    const Note* first = NoteAtBar(piece.Cantus(), 1);
    typed.keyNumber = static_cast<std::int16_t>(first ? first->pitch % 12 : 0);
    return ProblemOf(typed, rules, rulebook);
}

CandidateMasks::CandidateMasks(const SearchProblem& problem, RuleTests* shared)
    : problem_(problem) {
    // Shared tests are used only if they serve this very problem; otherwise the object makes and
    // owns its own. Shared ones are held by bare pointer and must outlive this object.
    if (shared != nullptr && shared->Serves(problem)) {
        tests_ = shared;
    } else {
        own_ = std::make_unique<RuleTests>(problem);
        tests_ = own_.get();
    }
    assert(problem.length >= 0 && problem.length < kPositions);
    const auto rules = RulesOf(problem.rulebook);
    // A set of rules is one 64-bit word with a bit for each catalogue index, so a longer catalogue
    // would not fit.
    assert(rules.size() <= 64);
    // Tables combined per distinct set of rules, so that a position ANDs one table per kind.
    static const PairTable kAllPass = AllPass();
    static const ThreeTable kAllPassThree(static_cast<std::size_t>(kSlots * kCandidates),
                                          kAllCandidates);
    // Most positions have the same sets as the one before: ask for a table only when it changes.
    std::array<std::uint64_t, 3> lastSet{};
    std::array<const PairTable*, 3> lastPair{};
    auto combinedPair = [&](int kind, std::uint64_t set) {
        const auto k = static_cast<std::size_t>(kind);
        // An empty set has a null table and so is asked for again each time, which costs little
        // because Combined returns at once.
        if (set != lastSet[k] || lastPair[k] == nullptr) {
            lastSet[k] = set;
            lastPair[k] = Combined(problem.rulebook, kind, set, kAllPass, PairTableOf);
        }
        return lastPair[k];
    };
    std::uint64_t lastThreeSet = 0;
    const ThreeTable* lastThree = nullptr;
    auto combinedThree = [&](std::uint64_t set) {
        if (set != lastThreeSet || lastThree == nullptr) {
            lastThreeSet = set;
            lastThree = Combined(problem.rulebook, 3, set, kAllPassThree, ThreeTableOf);
        }
        return lastThree;
    };

    for (int b = 1; b <= problem.length; ++b) {
        Position& at = positions_[static_cast<std::size_t>(b)];
        at.notes = NoteMask(problem, *tests_, b);
        std::uint64_t step = 0, twoBack = 0, previousStep = 0, three = 0;
        for (std::size_t r = 0; r < rules.size(); ++r) {
            const RuleEntry& rule = rules[r];
            // Switches and positions are settled here, once, so Admissible need not look at them
            // again.
            if (!RuleOn(problem.rules, rule.number) || !AppliesAt(rule, b, problem.length))
                continue;
            const std::uint64_t bit = std::uint64_t{1} << r;
            switch (rule.looks) {
                case RuleLooks::Step:
                case RuleLooks::Motion:
                    // A test of pitches alone goes into the table. One that needs more, such as
                    // the position or the spelling, is kept as a pointer and run during the
                    // search.
                    if (rule.pair != nullptr) {
                        step |= bit;
                    } else if (rule.note != nullptr) {
                        // A catalogue with more such rules at one position needs a larger
                        // kMaxTests, the size of this list.
                        assert(at.stepTestCount < kMaxTests);
                        at.stepTests[static_cast<std::size_t>(at.stepTestCount++)] = &rule;
                    }
                    break;
                // Rules of this kind and of PreviousStep have no fallback to a test on the spot:
                // they must have a pair test, or PairTableOf throws.
                case RuleLooks::TwoBack:
                    twoBack |= bit;
                    break;
                case RuleLooks::PreviousStep:
                    previousStep |= bit;
                    break;
                case RuleLooks::ThreeNotes:
                    if (rule.triple != nullptr) {
                        three |= bit;
                    } else if (rule.note != nullptr) {
                        assert(at.threeTestCount < kMaxTests);
                        at.threeTests[static_cast<std::size_t>(at.threeTestCount++)] = &rule;
                    }
                    break;
                // Rules of the note alone end up here; NoteMask has already dealt with them.
                default:
                    break;
            }
        }
        at.step = combinedPair(0, step);
        at.twoBack = combinedPair(1, twoBack);
        at.previousStep = combinedPair(2, previousStep);
        at.three = combinedThree(three);
    }
}

CandidateMasks::~CandidateMasks() = default;

const ModeSpelling& CandidateMasks::Spelling() const {
    return tests_->Spelling();
}

const HarmonyTable& CandidateMasks::Harmony() const {
    return tests_->Harmony();
}

// Starts from the position's own mask and not from the caller's, so the result depends on `b` and
// `prev1` alone and can be reused whatever `prev2` is.
CandidateMask CandidateMasks::StepTests(int b, int prev1) const {
    const auto at = static_cast<std::size_t>(b);
    const std::size_t i = IndexOf(prev1);
    // A separate bit marks what is cached, because an empty mask is a valid answer and could not
    // serve as the sign for "not yet known".
    if ((stepCached_[at] >> i) & 1) return stepCache_[at][i];
    const Position& position = positions_[at];
    CandidateMask mask = position.notes;
    for (int t = 0; t < position.stepTestCount && mask != 0; ++t)
        mask = tests_->Passing(*position.stepTests[static_cast<std::size_t>(t)], b, prev1, mask);
    stepCached_[at] |= std::uint64_t{1} << i;
    stepCache_[at][i] = mask;
    return mask;
}

// At position 1 the previous notes are not read. From position 2 `prev1` must be a real pitch, and
// from position 3 `prev2` as well; before that `prev2` may be kNoNote.
CandidateMask CandidateMasks::Admissible(int b, int prev1, int prev2) const {
    const Position& at = positions_[static_cast<std::size_t>(b)];
    CandidateMask mask = at.notes;
    if (b == 1 || mask == 0) return mask;

    if (at.step != nullptr) mask &= (*at.step)[IndexOf(prev1)];
    // The cheap table lookup comes first, so these tests are skipped when it leaves nothing.
    if (at.stepTestCount > 0 && mask != 0) mask &= StepTests(b, prev1);
    if (at.three != nullptr) mask &= (*at.three)[SlotOf(prev2) * kCandidates + IndexOf(prev1)];
    for (int t = 0; t < at.threeTestCount && mask != 0; ++t) {
        const RuleEntry& rule = *at.threeTests[static_cast<std::size_t>(t)];
        NoteFacts facts{problem_, tests_->Spelling(), b, kNoNote, prev1, prev2, &tests_->Harmony()};
        // Walks the set bits from the lowest: 10100 in binary gives RND_MIN + 2, then RND_MIN + 4.
        // It runs on a copy, so clearing bits of `mask` does not disturb it.
        for (CandidateMask m = mask; m != 0; m &= m - 1) {
            facts.x = RND_MIN + std::countr_zero(m);
            if (!rule.note(facts)) mask &= ~CandidateBit(facts.x);
        }
    }
    if (b >= 3) {
        // This table judges the step from `prev2` to `prev1`, in which the new note has no part,
        // so a failure rules out all candidates at once.
        if (at.previousStep != nullptr &&
            ((*at.previousStep)[IndexOf(prev2)] & CandidateBit(prev1)) == 0)
            return 0;
        // Here the row is the note two back and the bits are the new note, with `prev1` left out.
        if (at.twoBack != nullptr) mask &= (*at.twoBack)[IndexOf(prev2)];
    }
    return mask;
}

}  // namespace discant
