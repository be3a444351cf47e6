#pragma once

// The "Species" pop-up beside the counterpoint's place: its items are the species the engine
// offers (engine/species/species_offer.h). A change of species keeps the cantus and clears the
// counterpoint, for a line of one species is no exercise in another; undo brings it back. The
// Classic rules know first species only: under them the pop-up stays on 1 and says why.

#include "editing/session.h"

namespace discant {

inline constexpr ControlID kSpeciesCtrlID{"ZELQ", 144};

// Lists the offered species in the pop-up of a main window just made, and shows the piece's.
void FillSpeciesPopUp(Session& session);
// "Spcs": the piece becomes an exercise in the species chosen. Another species than 1 under
// Classic beeps, and the pop-up goes back to 1.
OSStatus TakeSpecies(Session& session);
// The pop-up shows the piece's species and the rulebook's reason for what it offers.
void ShowSpecies(Session& session);
// The piece in `species`, its counterpoint cleared; nothing when it already is.
void PutSpecies(Session& session, int species);

}  // namespace discant
