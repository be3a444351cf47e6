#pragma once

// Names of the intervals shown in the rows above the staff. Every interval is reduced modulo 12
// before it is named, so an octave reads "uni" and a tenth "M3 ".

#include <array>
#include <optional>
#include <string_view>

#include "engine/rule_switches.h"
#include "model/note_record.h"
#include "model/piece.h"

namespace discant {

inline constexpr std::string_view intervals = "unim2 M2 m3 M3 P4 triP5 m6 M6 m7 M7 oct";

// The three-character label (trailing blank included) of an interval of any sign and size.
std::string_view IntervalLabel(int semitones);

// Labels by position 0..15; positions outside 1..length, or without the notes a label needs,
// have none. A soprano note is present where its record's voice is the soprano's.
using IntervalRow = std::array<std::optional<std::string_view>, kPositions>;
IntervalRow HarmonicLabels(const Grid& note, int length);
IntervalRow MelodicLabels(const Grid& note, int length);  // the step from i - 1 to i, at i

// The rows of positions 1..lengthOfPiece as the rulebook names them: under Classic as above;
// under Textbook spelled in the mode and named by their simple names ("P8 " for the octave and
// the double octave, "M3 " for a tenth, "A5 " for C# over F), a crossed bar with an arrow for
// where the counterpoint sounds ("m3↓": a minor third under the cantus it should lie above).
IntervalRow HarmonicLabels(const Piece& piece, Rulebook rulebook);
IntervalRow MelodicLabels(const Piece& piece, Rulebook rulebook);

}  // namespace discant
