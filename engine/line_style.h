#pragma once

// The style of a model line: what a teacher prefers among lines that all obey the rules. A
// line's weight is the product of local factors, one per note (or tie, or quarter held on), read
// from the one table below; the exact draws of every species (engine/model_draw.h,
// engine/species/species_model_draw.h) draw each line with probability its weight over the sum of
// all the lines' weights. The factors never decide whether a line is allowed: every one is
// positive, so a line the rules allow always keeps a chance, and one they refuse never gets one.

#include <cstdint>

namespace discant {

struct LineStyle {
    // The melodic move into a note, by its size. A step is the norm of a vocal line; a third is
    // an ordinary leap, a fourth or fifth a marked one, a sixth or an octave a rare event; a note
    // sung again stands still, which Fux allows but seldom does.
    double repeat = 0.25;
    double step = 1.0;
    double third = 0.9;
    double fourth = 0.4;  // and the tritone, where a rulebook lets it pass
    double fifth = 0.2;
    double sixth = 0.08;
    double octave = 0.08;
    double wider = 0.02;  // a seventh or more than an octave, where the rules let one pass
    // Two moves in a row. A leap is best recovered by a step the other way; a second leap the
    // same way piles tension on tension, one the other way at least turns back.
    double recovered = 1.4;
    double leapsSameWay = 0.35;
    double leapsTurning = 0.7;
    // A third leap in a row, and every one after it: the line loses its footing (Fux leaps at
    // most three times running in first and third species).
    double leapsRunning = 0.5;
    // A fourth leap in a row, and every one after it, besides: more than Fux ever writes.
    double leapsPastThree = 0.3;
    // The interval against the cantus where the voices sound together: the imperfect consonances
    // keep the voices independent, the perfect ones hollow the sound out.
    double imperfect = 1.0;
    double perfect = 0.4;
    // The motion into that interval: contrary motion keeps two lines apart, oblique motion at
    // least lets one of them stand, similar motion makes them move as one.
    double contrary = 1.0;
    double oblique = 0.8;
    double similar = 0.55;
    // The climax: one high point, reached first in the middle half of the line; reached first
    // near either end, or sung again, it loses its weight as a goal.
    double climaxOffCentre = 0.5;
    double climaxAgain = 0.4;
    // The range: a line within a fourth hardly moves, one beyond a tenth strains a singer, and
    // each semitone past the octave asks more of the voice (in the quicker species a line of
    // many notes could otherwise wander as wide as the rules let it, which Fux's never do).
    double rangeNarrow = 0.15;
    double rangeWide = 0.15;
    double pastOctave = 0.75;  // for each semitone of the range beyond twelve

    // Fourth species. The tie is the species' point: a dissonance held over the barline and
    // resolved down by step (the suspension) is its own figure, a consonant tie at least keeps
    // the syncopation, and a downbeat struck afresh breaks the line into second species, which
    // Fux allows only where nothing can be tied.
    double suspension = 2.5;
    double consonantTie = 1.0;
    double syncopationBroken = 0.05;

    // Fifth species: a mixture of the earlier species' values as Fux writes them, quarters for
    // the most part, a note held over the barline in most bars and a pair of eighths now and
    // then. The note held on (a half) and the tie stand against the several pitches a struck
    // quarter may take, so that they come about as often as in Fux's lines.
    double floridHeld = 0.4;  // a note sounding on into the next quarter of its bar
    double floridTie = 16.0;  // a note held over the barline
    double eighthPair = 0.1;  // on top of the two notes' own moves
};

inline constexpr LineStyle kModelStyle{};

// What the style weighs at one note of the counterpoint. Pitches are MIDI numbers; 0 stands for
// no note (before the first, or for the opening rest).
struct StyleNote {
    int prev2 = 0, prev1 = 0;  // the two notes before it
    int x = 0;                 // the note
    // Where the note starts together with a cantus note (every note in first species, the
    // downbeats in the others): that note, and the cantus under the note before; else 0.
    int cantus = 0, cantusBefore = 0;
    int index = 0, count = 0;  // its place among the line's notes, from 0, and their number
};

// What the weight remembers of the line so far, for its climax, range and leaps: the highest
// note (bits 0-6), whether it first came in the middle half (bit 7), whether it came again
// (bit 8), the lowest note (bits 9-15) and the leaps running, up to four (bits 16-18).
using StyleMemory = std::uint32_t;

// What the factor of the next note reads of the note two back, given the note before: whether
// the move between them was a leap, and which way. A pass keyed on this in place of the note
// lets lines that differ only in an earlier step share their states; the weights stay the same.
int StyleBefore(int prev2, int prev1);

// The note's factor, with the climax's at the last note; `memory` becomes the memory after it.
double NoteWeight(const StyleNote& note, StyleMemory& memory, const LineStyle& style = kModelStyle);

}  // namespace discant
