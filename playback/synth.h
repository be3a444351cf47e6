#pragma once

// What playback asks of a note synthesizer: a channel that plays one General MIDI instrument,
// notes started and ended by MIDI number, and the blocking wait between them. The wait belongs
// to the synthesizer so that playback runs the same against a sound device, where it sleeps,
// and against a file renderer, where it advances the rendered time instead. Nothing here
// includes FluidSynth, so the application's logic can speak to any implementation.

#include <cstdint>
#include <functional>
#include <memory>

#include "model/playback_settings.h"

namespace discant {

// One instrument sounding on a synthesizer. Release it before the synthesizer it came from;
// releasing it ends the notes it still sounds.
class NoteChannel {
  public:
    virtual ~NoteChannel() = default;

    // Starts `pitch` (a MIDI note number) at `velocity`; velocity 0 (or below) ends the note
    // instead. A pitch outside 0..127 is ignored and a velocity above 127 plays at 127. A note
    // beyond the channel's polyphony first ends the oldest note it sounds.
    virtual void NoteOn(int pitch, int velocity) = 0;
    void NoteOff(int pitch) { NoteOn(pitch, 0); }
};

class Synth {
  public:
    virtual ~Synth() = default;

    // A channel playing General MIDI instrument `instrument` (counted from 1) with room for
    // `polyphony` notes at once; nullptr when no channel is free or `polyphony` is below 1. An
    // instrument outside 1..128 plays the first one: a channel is given all the same.
    virtual std::unique_ptr<NoteChannel> NewNoteChannel(int instrument, int polyphony) = 0;

    // Blocks for `ticks`; a file renderer renders that much sound instead of waiting.
    virtual void Delay(std::uint32_t ticks) = 0;
    // Sounds as time passes, so that its notes may be timed by the clock instead of by Delay;
    // false for a file renderer, whose time passes only in Delay.
    virtual bool SoundsInRealTime() const { return true; }
};

// How playback gets a synthesizer each time it plays: nullptr when none is to be had, which
// playback answers by not sounding.
using SynthOpener = std::function<std::unique_ptr<Synth>()>;

// Gives each playback `synth` on loan: the playback's end leaves it open, so one file can gather
// several playbacks and report whether all of it was written.
SynthOpener LendTo(Synth& synth);

}  // namespace discant
