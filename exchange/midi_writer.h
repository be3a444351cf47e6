#pragma once

// The piece as a Standard MIDI File of type 1, sounding as playback plays it: a tempo track, then
// a track for each voice on a channel of its own with the instrument of the preferences.

#include <cstdint>
#include <vector>

#include "exchange/exchange_piece.h"
#include "playback/settings.h"

namespace discant {

inline constexpr int kMidiTicksPerQuarter = 480;
inline constexpr int kMidiSopranoChannel = 0;
inline constexpr int kMidiCantusChannel = 1;

// Each position is a whole note lasting playback's note length at the settings' tempo. The
// soprano sounds `transpose` octaves higher; a note that would leave MIDI's range stays silent,
// and so does every note at a velocity of 0 or below, as in playback.
std::vector<std::uint8_t> MidiFileBytes(const ExchangePiece& piece,
                                        const PlaybackSettings& settings);

}  // namespace discant
