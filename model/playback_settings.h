#pragma once

// What playback reads besides the composition: the five stored settings and the three switches.
// Plain state, below every layer that stores, writes or plays it.

#include <cstdint>

namespace discant {

inline constexpr std::int32_t DEFAULT_TEMPO = 72;
inline constexpr std::int32_t DEFAULT_VELOCITY = 80;
inline constexpr std::int32_t DEFAULT_INSTRUMENT = 51;
inline constexpr std::int32_t DEFAULT_TRANSPOSE = 0;

struct PlaybackSettings {
    std::int32_t tempo = DEFAULT_TEMPO;  // notes per minute
    std::int32_t velocity = DEFAULT_VELOCITY;
    std::int32_t instrument = DEFAULT_INSTRUMENT;  // General MIDI
    std::int32_t transpose = DEFAULT_TRANSPOSE;    // octaves added to the soprano when it sounds
    std::int32_t startupTools = 0;                 // open the tool drawer at start-up
};

// One byte each, 0 off.
struct PlaybackSwitches {
    std::uint8_t sopranoOn = 1;
    std::uint8_t bassOn = 1;
    std::uint8_t autoPlay = 0;  // play the piece after every successful solve
};

}  // namespace discant
