#pragma once

// The numbers a piece sounds with on the command line (--tempo, --velocity, --instrument,
// --transpose), checked by one table for every command that takes them: render, and the MIDI
// export, refuse the same numbers in the same words.

#include <cstdint>
#include <string>

#include "model/piece.h"
#include "model/playback_settings.h"

namespace discant::cli {

// Why the settings give no sound or a silently changed one: a number outside its range, or a
// transposition that moves a sounding soprano note outside MIDI's 0 to 127. Empty when none.
std::string PlaybackOptionsError(const PlaybackSettings& settings, const Piece& c,
                                 const PlaybackSwitches& switches);

}  // namespace discant::cli
