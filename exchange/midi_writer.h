#pragma once

// The piece as a Standard MIDI File of type 1, sounding as playback plays it: a tempo track, then
// a track for each voice on a channel of its own with the instrument of the preferences.

#include <cstdint>
#include <string_view>
#include <vector>

#include "exchange/exchange_piece.h"
#include "model/playback_settings.h"

namespace discant {

inline constexpr int kMidiTicksPerQuarter = 480;
inline constexpr int kMidiSopranoChannel = 0;  // the counterpoint, above or below
inline constexpr int kMidiCantusChannel = 1;

// The notes on the score (NotesOnScore), a bar lasting playback's note length at the settings'
// tempo, every note at its length and a tied note as one. The counterpoint sounds `transpose`
// octaves higher; a note that would leave MIDI's range stays silent, and so does every note at
// a velocity of 0 or below, as in playback.
std::vector<std::uint8_t> MidiFileBytes(const Piece& piece, std::string_view title,
                                        const PlaybackSettings& settings);

}  // namespace discant
