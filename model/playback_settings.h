#pragma once

// What playback reads besides the composition: the five stored settings and the three switches.
// Plain state, below every layer that stores, writes or plays it.

#include <cstdint>

namespace discant {

inline constexpr std::int32_t DEFAULT_TEMPO = 72;
inline constexpr std::int32_t DEFAULT_VELOCITY = 80;
inline constexpr std::int32_t DEFAULT_INSTRUMENT = 51;
inline constexpr std::int32_t DEFAULT_TRANSPOSE = 0;

// Playback counts time in ticks of 1/60 s.
inline constexpr int kTicksPerSecond = 60;

// General MIDI instruments as the user numbers them: 1 (Acoustic Grand Piano) to 128.
inline constexpr int kFirstInstrument = 1;
inline constexpr int kLastInstrument = 128;

// The slowest note: the length at tempo 6, ten seconds. A slower tempo plays at this length, so
// that a stray setting never holds the program for minutes (the space bar is only seen between
// notes).
inline constexpr std::uint32_t kLongestNoteTicks = 600;

// Ticks of 1/60 s that one position sounds at `tempo` notes per minute: 3600 / tempo, cut to a
// whole tick and at most kLongestNoteTicks. A tempo of 0 or below, which gives no length, plays
// at the default tempo.
std::uint32_t NoteLengthTicks(std::int32_t tempo);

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
