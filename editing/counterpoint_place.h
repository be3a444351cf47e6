#pragma once

// Where the counterpoint lies: the "Counterpoint" pop-up beside the mode, Above (item 1) or
// Below (item 2) the cantus. The Classic rules are written for a soprano above: under them the
// counterpoint stays above and the pop-up says why.

#include "editing/session.h"

namespace discant {

inline constexpr ControlID kPlaceCtrlID{"ZELQ", 143};
inline constexpr int kAboveItem = 1;
inline constexpr int kBelowItem = 2;

// "Plac": the counterpoint goes where the pop-up says, and the piece is drawn and judged anew.
// Below under Classic beeps, and the pop-up goes back to Above.
OSStatus TakeCounterpointPlace(Session& session);
// The pop-up shows the piece's place and the rulebook's reason for it.
void ShowCounterpointPlace(Session& session);
// The rules in force changed: under Classic a counterpoint below comes up above the cantus and a
// piece of another species becomes first species (editing/species_choice.h), and a mode the
// rulebook does not offer (a church mode by name under Classic, Penta under Textbook) becomes
// Modal, the mode the cantus's own notes make.
void FitPieceToRulebook(Session& session);
// Whether the piece is one the rules in force write, and the same fitting done in place, with no
// change of its own in the history (an undone or redone piece is fitted so).
bool FitsRulebook(const Session& session);
void FitToRulebook(Session& session);

}  // namespace discant
