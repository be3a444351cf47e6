#pragma once

// Moving notes by semitones and octaves: the last entered cantus note ("+stp", "-stp" and the
// drawer's first pair of arrows), and the whole piece, both voices (the second and third pairs).
// Every change redraws the notes it moves; refusals beep and change nothing.

#include <cstdint>

#include "editing/session.h"
#include "engine/mode_spelling.h"
#include "model/piece.h"
#include "view/toolkit.h"

namespace discant {

// The drawer's three pairs of arrows.
inline constexpr ControlID StepCtrlID{"drwr", 3};
inline constexpr ControlID StepACtrlID{"drwr", 4};
inline constexpr ControlID StepOCtrlID{"drwr", 5};

// One semitone up (+1) or down (-1), spelled anew from the new pitch; nothing happens while no
// note is entered. Refused above 91 going up and at 33 or below going down.
void StepLastNote(Session& session, int direction);

// Moves every note of one voice in bars 1..lengthOfPiece by `interval` semitones and each letter
// by `letters` (0..6), keeping its sign where one sign writes the new pitch and else spelling it
// as the new `key` does; a voice without a note in the first bar is left alone.
void Transpose(Piece& piece, int voice, int interval, int letters, const ModeSpelling& key);

// The piece by +-1 or +-12 semitones, soprano first, spelled in its new key (C major a semitone
// down is B major, with its sharps); a Modal piece under Textbook keeps the church mode its notes
// made, by name. Refused when a note would rise above 79 or fall to 33 or below, and by an octave
// also when position 1 is empty in both voices.
void TransposePiece(Session& session, std::int16_t interval);

// The arrows' action procedures: part 20 is up, 21 down, any other does nothing.
void DrawerWindowLastEntryActionHandler(Session& session, Control& control, std::int16_t part);
void DrawerWindowTransposeActionHandler(Session& session, Control& control, std::int16_t part);
void DrawerWindowTransposeOctaveActionHandler(Session& session, Control& control,
                                              std::int16_t part);

}  // namespace discant
