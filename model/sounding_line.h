#pragma once

// A voice as it sounds: the written notes of a piece become the notes a synthesizer or a MIDI
// file plays, a tied note and the notes it is tied to as one, moved by whole octaves.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/piece.h"

namespace discant {

inline constexpr int kHighestMidiPitch = 127;

// The MIDI note `pitch` sounds at `octaves` higher; none where that leaves MIDI's 0 to 127.
std::optional<int> SoundingPitch(int pitch, std::int64_t octaves);

struct SoundingNote {
    int onset = 0;  // ticks of an eighth from the start of the piece
    int end = 0;
    int pitch = 0;  // MIDI
    friend bool operator==(const SoundingNote&, const SoundingNote&) = default;
};

// The notes of `voice` that begin before `endTick`, `octaves` higher, in time order: a note tied
// to the next sounds on through it, and a note the octaves take out of MIDI's range is silent.
std::vector<SoundingNote> SoundingLine(const VoiceNotes& voice, int endTick, std::int64_t octaves);

}  // namespace discant
