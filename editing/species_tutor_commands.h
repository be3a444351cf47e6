#pragma once

// The tutor on the main window in the species written by beats (editing/species_entry.h): the
// check names each fault by bar and beat and marks its note, the hint shows the notes from which
// the line can still be finished at the first empty or faulty beat, and a solve draws a line,
// counts the lines or explains why there is none.

#include "editing/session.h"

namespace discant {

// "Chck" with a counterpoint written: its faults in the pane, rule numbers above their notes
// ("?" over the cantus where the line stops), "No broken rules" when there are none.
void CheckSpeciesOnScore(Session& session);
// "Hint": pale note heads at the first empty or faulty beat; the pane says which notes (or the
// opening rest) lead on, or where to change course.
void ShowSpeciesHint(Session& session);
// "Conv": a line drawn evenly among those the rules allow, or the longest admissible beginning
// with "No Solution Found"; then the count, or the explanation.
void SolveSpecies(Session& session);

}  // namespace discant
