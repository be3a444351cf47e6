#pragma once

// The species rules applied to one slot: which rules in force a note (or the opening rest)
// breaks, given the notes before it and the little the rules remember of older ones. The search
// asks it for every candidate; the checker asks it for every written note and reports each
// fault at the note it concerns (a dissonance left by a leap is the dissonance's fault).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/mode_spelling.h"
#include "engine/rule_catalogue.h"
#include "engine/species/fifth_species_rules.h"
#include "engine/species/species_problem.h"
#include "engine/species/species_rules.h"

namespace discant {

// Where the judge stands: the slot to fill, the two notes before it (kRestSlot where there are
// none, or for the opening rest) and the rules' memory: the last downbeat's perfect interval
// (for the strict downbeat rule in third species) and the cadence formula's leap, or the rhythm
// of fourth and fifth species, in at most 16 bits; and apart from it, what the melodic rules
// 30-38 remember of the notes struck (species_melody.cpp), in at most 28 bits.
struct SlotState {
    int slot = 0;
    int prev1 = kRestSlot, prev2 = kRestSlot;
    std::uint32_t memory = 0;
    std::uint32_t melody = 0;
};
inline constexpr int kSlotMemoryBits = 16;
inline constexpr int kMelodyBits = 28;

// A rule broken, and how many slots back the note it concerns stands (0: this one).
struct SlotFault {
    int rule;
    int back;
};

class SpeciesJudge {
  public:
    explicit SpeciesJudge(const SpeciesProblem& problem);

    const SpeciesProblem& Problem() const { return problem_; }
    const SlotLayout& Layout() const { return layout_; }
    const ModeSpelling& Spelling() const { return spelling_; }
    int Cantus(int bar) const { return problem_.cantus.cantus[static_cast<std::size_t>(bar)]; }
    bool On(int rule) const { return RuleOn(problem_.cantus.rules, rule); }

    // The pitches that the rules of the note alone admit at the slot; the opening rest apart.
    CandidateMask NoteMask(int slot, bool afterRest) const {
        return afterRest && slot == 1 ? afterRest_ : notes_[static_cast<std::size_t>(slot)];
    }
    // Whether the opening rest may stand at the slot (in fourth species it always may).
    bool RestAllowed(int slot) const {
        if (slot != 0) return false;
        if (problem_.species == 5) return On(kS5OpeningRest);
        return problem_.species == 4 || On(kSpOpeningRest);
    }
    // In fifth species, the contents a cell may hold besides a pitch: the note before held on,
    // and (on a weak quarter) the eighth pairs whose notes the rules of the note alone admit.
    const std::vector<int>& FloridContents(int slot) const {
        return florid_[static_cast<std::size_t>(slot)];
    }
    // The state after x at the state's slot, whose rules left `memory`. In fourth species the
    // note two back is the one struck before the note before: a tie strikes nothing.
    SlotState After(const SlotState& state, int x, std::uint32_t memory) const;
    // In fourth species: whether x at the state's slot holds the note before over the barline.
    bool Tied(const SlotState& state, int x) const {
        return problem_.species == 4 && layout_.Beat(state.slot) == 1 && state.slot >= 2 &&
               x != kRestSlot && x == state.prev1;
    }

    // Every rule that x (a pitch or kRestSlot) breaks at the state, told to `fault(SlotFault)`
    // until it returns false; `memory` receives the memory after x. True when none is broken.
    template <typename Fault>
    bool Judge(const SlotState& state, int x, std::uint32_t& memory, Fault fault) const;
    // The rules that look back, for a pitch the note mask admits: the search's question.
    bool Moves(const SlotState& state, int x, std::uint32_t& memory) const {
        return MovesImpl(state, x, memory, nullptr, nullptr) && Melody(state, x).count == 0;
    }
    // Whether a melodic rule of the catalogue (30-38) is in force and governs this species.
    bool Reads(int rule) const { return (melodyRules_ >> (rule - kFirstMelodicRule) & 1) != 0; }

    bool Consonant(int bar, int pitch) const;
    // 8 for the unison, octave and their compounds, 5 for fifths and twelfths, else 0.
    int PerfectKind(int bar, int pitch) const;
    SpelledInterval Against(int bar, int pitch) const;
    bool AugmentedOrDiminished(int from, int to) const;
    bool WeakDissonance(int slot, int pitch) const {
        return pitch != kRestSlot && layout_.Beat(slot) != 1 &&
               !Consonant(layout_.Bar(slot), pitch);
    }

    // The melodic rules 30-38 on the notes x strikes at the state (none for a rest, a note held
    // on or tied), and at the last slot on the whole line: the rules broken, each once, and the
    // melody's memory after x (species_melody.cpp).
    struct MelodyStep {
        std::uint32_t melody = 0;
        int count = 0;
        std::array<int, kLastMelodicRule - kFirstMelodicRule + 1> rules{};
    };
    MelodyStep Melody(const SlotState& state, int x) const;

  private:
    using FaultSink = bool (*)(void*, SlotFault);
    bool NoteFaults(int slot, int x, bool afterRest, void* sink, FaultSink report) const;
    bool MovesImpl(const SlotState& state, int x, std::uint32_t& memory, void* sink,
                   FaultSink report) const;
    // The melodic rules on the notes struck: before (kRestSlot where none), from, x.
    bool LeapFaults(int before, int from, int x, void* sink, FaultSink report) const;
    // Parallel or hidden fifths and octaves from `from` at the end of the bar before into x on
    // the downbeat.
    bool BarlineFaults(int bar, int from, int x, void* sink, FaultSink report) const;
    // The fourth species' rules that look back (fourth_species_judge.cpp).
    bool FourthMoves(const SlotState& state, int x, std::uint32_t& memory, void* sink,
                     FaultSink report) const;
    // The memory with what no rule in force reads forgotten.
    std::uint32_t FourthMemory(std::uint32_t memory) const;
    // Whether a dissonance held over the barline into the bar is a suspension the voice may use.
    bool SuspensionFaults(int bar, int held, void* sink, FaultSink report) const;
    // The fifth species' rules that look back (fifth_species_judge.cpp); x may be a held note or
    // an eighth pair.
    bool FifthMoves(const SlotState& state, int x, std::uint32_t& memory, void* sink,
                    FaultSink report) const;
    std::uint32_t FloridMemory(int start, int length, int suspension) const;

    SpeciesProblem problem_;
    SlotLayout layout_;
    ModeSpelling spelling_;
    int direction_ = 0;  // the counterpoint's step into the final, against the cantus's
    // Per bar and candidate: bit 0 consonant, bits 1-4 the perfect kind.
    std::array<std::array<std::uint8_t, kCandidates>, kPositions> harmony_{};
    std::array<CandidateMask, 4 * kPositions> notes_{};
    CandidateMask afterRest_ = 0;
    // By the note before: the notes an augmented or diminished interval away, as spelled.
    std::array<CandidateMask, kCandidates> skewed_{};
    std::vector<std::vector<int>> florid_;  // by slot, in fifth species
    std::uint32_t melodyRules_ = 0;         // bit n: rule kFirstMelodicRule + n reads the line
    // The catalogue's tests of the melodic rules that read no memory: the same judgement as in
    // first species.
    struct {
        TripleTest outline = nullptr;  // rule 30
        NoteTest contrary = nullptr;   // rule 37
        NoteTest leadsUp = nullptr;    // rule 38
    } catalogue_;
    // By slot: how many moves the notes after it may make at most (an eighth pair makes two).
    std::array<std::int16_t, 4 * kPositions> movesAfter_{};
};

template <typename Fault>
bool SpeciesJudge::Judge(const SlotState& state, int x, std::uint32_t& memory, Fault fault) const {
    FaultSink report = [](void* sink, SlotFault f) { return (*static_cast<Fault*>(sink))(f); };
    bool ok = true;
    if (x == kRestSlot) {
        memory = state.memory;
        if (!RestAllowed(state.slot)) {
            fault(SlotFault{kSpOpeningRest, 0});
            return false;
        }
        return true;
    }
    if (x == kHoldSlot || IsEighthPair(x)) {
        if (IsEighthPair(x)) {
            ok = NoteFaults(state.slot, PairFirst(x), false, &fault, report);
            ok = NoteFaults(state.slot, PairSecond(x), false, &fault, report) && ok;
        }
    } else {
        const bool afterRest = state.slot == 1 && state.prev1 == kRestSlot;
        ok = NoteFaults(state.slot, x, afterRest, &fault, report);
    }
    ok = MovesImpl(state, x, memory, &fault, report) && ok;
    // The melodic rules are told even after a fault, so that the checker names every one.
    const MelodyStep melody = Melody(state, x);
    for (int i = 0; i < melody.count; ++i)
        if (!fault(SlotFault{melody.rules[static_cast<std::size_t>(i)], 0})) break;
    return melody.count == 0 && ok;
}

}  // namespace discant
