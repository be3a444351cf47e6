#pragma once

// The candidate pitches of the search as bits: pitch RND_MIN + i is bit i of a 64-bit mask.
// A position's admissible set is the AND of masks derived from the rule catalogue: masks that
// depend on the position alone, and masks that depend on the soprano notes before it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/mode_spelling.h"
#include "engine/rule_catalogue.h"
#include "engine/rules.h"
#include "model/note_record.h"
#include "model/piece.h"

namespace discant {

inline constexpr int RND_MIN = 33;                     // lowest candidate
inline constexpr int RND_MAX = 92;                     // one above the highest candidate
inline constexpr int kCandidates = RND_MAX - RND_MIN;  // 59
inline constexpr int kNoNote = 0;  // the pitch standing for "no soprano note here yet"

using CandidateMask = std::uint64_t;
inline constexpr CandidateMask kAllCandidates = (CandidateMask{1} << kCandidates) - 1;

constexpr bool IsCandidate(int pitch) {
    return pitch >= RND_MIN && pitch < RND_MAX;
}
constexpr CandidateMask CandidateBit(int pitch) {
    return IsCandidate(pitch) ? CandidateMask{1} << (pitch - RND_MIN) : 0;
}

// What the search needs to know of a piece: the cantus, the key, the rulebook and its switches.
struct SearchProblem {
    std::array<std::int16_t, kPositions> cantus{};  // cf(1)..cf(length); index 0 unused
    int length = 0;
    std::int16_t keyNumber = 0;
    std::int16_t keyModeNumber = kModal;
    RuleSwitchSet rules{};
    Rulebook rulebook = Rulebook::Classic;
    bool below = false;  // the counterpoint lies under the cantus
    // How the piece writes a pitch class where its notes say so (D flat, not C sharp): intervals
    // are named and judged by these letters before the mode's own. Bit pc of `writtenPcs`.
    std::array<Spelling, 12> written{};
    std::uint16_t writtenPcs = 0;
};

// Takes a note's letters into the problem, unless its pitch class is written already: the first
// note of a pitch class speaks for all of them.
void TakeWrittenSpelling(SearchProblem& problem, int pitch, const Spelling& spelling);
// The spellings of a voice's notes in bars 1..length.
void TakeWrittenSpellings(SearchProblem& problem, const VoiceNotes& notes);

inline int NoteFacts::Cf(int position) const {
    return problem.cantus[static_cast<std::size_t>(position)];
}
inline bool NoteFacts::On(int rule) const {
    return RuleOn(problem.rules, rule);
}

// The problem of the piece's cantus in bars 1..lengthOfPiece, in its key and mode and as its
// notes are written, under `rules` of `rulebook`.
SearchProblem ProblemOf(const Piece& piece, const RuleSwitchSet& rules,
                        Rulebook rulebook = Rulebook::Classic);
// What a solve, a check and a hint ask: the problem of the cantus typed so far (bars 1 to
// playHead - 1), in the key of its first note.
SearchProblem TypedCantusProblem(const Piece& piece, const RuleSwitchSet& rules,
                                 Rulebook rulebook = Rulebook::Classic);

// The candidates later notes that a pitch-pair test accepts, by the earlier note's index.
using PairTable = std::array<CandidateMask, kCandidates>;

class RuleTests;

class CandidateMasks {
  public:
    // Asks `shared` for the tests' verdicts when it serves the problem, else keeps its own.
    explicit CandidateMasks(const SearchProblem& problem, RuleTests* shared = nullptr);
    ~CandidateMasks();
    CandidateMasks(const CandidateMasks&) = delete;
    CandidateMasks& operator=(const CandidateMasks&) = delete;

    // The candidates that pass every test in force at position b (1..length), given the soprano
    // pitches s(b-1) and s(b-2), which are candidates or kNoNote where b is too small to have
    // them. Rules that look at the whole line so far are left to the caller.
    CandidateMask Admissible(int b, int prev1, int prev2) const;

    const SearchProblem& Problem() const { return problem_; }
    const ModeSpelling& Spelling() const;
    const HarmonyTable& Harmony() const;

  private:
    static constexpr int kMaxTests = 8;
    struct Position {
        CandidateMask notes = 0;                              // the tests of the note alone
        const PairTable* step = nullptr;                      // by s(b-1)
        const PairTable* twoBack = nullptr;                   // by s(b-2)
        const PairTable* previousStep = nullptr;              // by s(b-2), the bit of s(b-1)
        const std::vector<CandidateMask>* three = nullptr;    // by s(b-2) and s(b-1)
        std::array<const RuleEntry*, kMaxTests> stepTests{};  // read the problem: per s(b-1)
        int stepTestCount = 0;
        std::array<const RuleEntry*, kMaxTests> threeTests{};  // per state
        int threeTestCount = 0;
    };

    CandidateMask StepTests(int b, int prev1) const;

    SearchProblem problem_;
    std::unique_ptr<RuleTests> own_;
    RuleTests* tests_;
    std::array<Position, kPositions> positions_{};
    // The step tests that read the problem, evaluated once per position and previous note.
    mutable std::array<std::array<CandidateMask, kCandidates>, kPositions> stepCache_{};
    mutable std::array<std::uint64_t, kPositions> stepCached_{};
};

}  // namespace discant
