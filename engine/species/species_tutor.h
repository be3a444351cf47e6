#pragma once

// The tutor's questions in second and third species: which rules a written counterpoint breaks,
// at which bar and beat; the notes from which it can still be finished; and, for a cantus, how
// many lines there are and which single switch or mode would give some.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/species/species_search.h"

namespace discant {

struct SpeciesViolation {
    int slot, bar, beat;  // beat 1 is the downbeat
    int rule;
    std::string_view id, meaning;
    std::string sentence;  // "Bar 4, beat 2: F4 against D4 is a dissonant fourth, ..."
};

// `line` holds one entry per slot, kRestSlot for a rest. Faults come by slot, and within a slot
// in the order the rules are judged.
std::vector<SpeciesViolation> CheckSpeciesLine(const SpeciesProblem& problem,
                                               const SpeciesLine& line);

struct SpeciesHint {
    std::optional<int>
        slot;  // the first empty or faulty slot; none when the line is whole and good
    int bar = 0, beat = 0;
    std::vector<int> notes;  // rising, kRestSlot first where the opening rest would do
    bool completable = true;
    std::optional<int> changeFrom;  // the latest earlier slot where another note leads to a line
};
// `line` as CheckSpeciesLine takes it, kEmptySlot where nothing is written, and as short as the
// notes written so far.
SpeciesHint SpeciesHintFor(const SpeciesProblem& problem, const SpeciesLine& line);

// The count, how many slots a line fills at most, and every single change of a species rule's
// switch or of the mode that gives lines, each counted exactly.
struct SpeciesExplanation {
    bool solvable = false;
    WideCount count;
    int reach = 0;  // slots from the first on
    struct Relaxation {
        int rule;
        bool on;  // the switch as changed
        WideCount count;
    };
    struct ModeCount {
        std::int16_t mode;
        WideCount count;
    };
    std::vector<Relaxation> relaxations;  // by rule number
    std::vector<ModeCount> modes;         // in mode order
};
SpeciesExplanation ExplainSpecies(const SpeciesProblem& problem);

// "Bar 3, beat 2: the counterpoint can still be finished from A4, C5 or E5."
std::string SpeciesHintSentence(const SpeciesProblem& problem, const SpeciesHint& hint);
// One sentence a line, as the command line prints them.
std::vector<std::string> SpeciesExplanationLines(const SpeciesProblem& problem,
                                                 const SpeciesExplanation& explanation);
// {"solvable", "count", "reach", "relaxations": [{"rule", "on", "count"}], "modes": [{"mode",
// "count"}]}, every count with all its digits.
std::string SpeciesExplanationJson(const SpeciesExplanation& explanation);
// "half rest", "F4".
std::string SlotName(const SpeciesJudge& judge, int x);

}  // namespace discant
