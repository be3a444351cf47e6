#pragma once

// The figures of a second- to fifth-species line by which the model line's statistics compare
// it with Fux's own lines: the shape of the notes as sung (a tie or a note held on is one note,
// an eighth pair two) and the rhythm a teacher reads the later species by.

#include <span>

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

// The figures of many lines drawn on one exercise: the medians of the lines' own figures (of an
// even number, the mean of the middle two) and how many lines pass a teacher's bounds.
struct DrawnLinesFigures {
    int lines = 0;
    double leapShare = 0, range = 0;
    double ties = 0, breaks = 0, quarters = 0, halves = 0, longer = 0, eighthPairs = 0;
    int minRange = 0, maxRange = 0;
    // How many lines leap more than three times running, sing a note three times or more in a
    // row, reach their climax again, span less than a fifth or more than a tenth, more than a
    // tenth, and (fourth species) break the syncopation at all.
    int overThreeLeaps = 0, threeRepeats = 0, climaxAgain = 0, outsideFifthToTenth = 0;
    int overTenth = 0, withBreaks = 0;
};

DrawnLinesFigures FiguresOfLines(int species, std::span<const SpeciesLine> lines);

}  // namespace discant
