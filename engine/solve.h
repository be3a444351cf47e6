#pragma once

#include "engine/random_source.h"
#include "engine/rules.h"
#include "model/composition.h"

namespace discant {

// The screen side of a solve, in the order the solve reaches each step. The default draws
// nothing and leaves the key mode as the composition holds it.
class SolveView : public CompositionView {
  public:
    // Takes the key mode from the mode pop-up into keyModeNumber and draws the key text.
    virtual void DrawKey(Composition& /*c*/) {}
    // Redraws the interval rows that are switched on.
    virtual void ShowIntervalRows(const Composition& /*c*/) {}
    // Plays the piece when automatic play is on.
    virtual void AutoPlay(Composition& /*c*/) {}
};

SolveView& NoSolveView();

// Searches a soprano for the cantus typed at positions 1..playHead-1 and shows the outcome.
// True when a soprano is shown: a whole one, or with `showPartial` the longest admissible
// prefix. A failed search still leaves that prefix in the model, undrawn.
bool SolveCantus(Composition& c, const RuleSwitchSet& rules, bool showPartial, RandomSource& random,
                 SolveView& view = NoSolveView());
// The same under the rules of `rulebook`.
bool SolveCantus(Composition& c, Rulebook rulebook, const RuleSwitchSet& rules, bool showPartial,
                 RandomSource& random, SolveView& view = NoSolveView());

}  // namespace discant
