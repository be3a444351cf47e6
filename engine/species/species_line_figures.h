#pragma once

// The figures of a second- to fifth-species line by which the model line's statistics compare
// it with Fux's own lines: the shape of the notes as sung (a tie or a note held on is one note,
// an eighth pair two) and the rhythm a teacher reads the later species by.

#include "engine/line_figures.h"
#include "engine/species/species_problem.h"

namespace discant {

struct SpeciesLineFigures {
    LineFigures sung;
    int ties = 0;    // notes held over a barline (fourth and fifth species)
    int breaks = 0;  // fourth species: downbeats before the last bar struck afresh
    // Fifth species: the notes struck, by how long they sound within their bar (a tie counts
    // above, not here), the last bar's whole note apart; and the eighth pairs.
    int quarters = 0, halves = 0, longer = 0, eighthPairs = 0;
};

// The figures of a whole line of the species (slot by slot as the search writes it); the
// opening rest is no note.
SpeciesLineFigures FiguresOfSpeciesLine(int species, const SpeciesLine& line);

}  // namespace discant
