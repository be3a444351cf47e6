#pragma once

// The note channels of a FluidSynth synthesizer, shared by the live synthesizer and the file
// renderer; each of those adds its own output and its own Delay.

#include <vector>

#include "playback/fluid_engine.h"
#include "playback/synth.h"

namespace discant {

class FluidSynthesizer : public Synth {
  public:
    FluidSynthesizer(const FluidSynthesizer&) = delete;
    FluidSynthesizer& operator=(const FluidSynthesizer&) = delete;

    // Channels are MIDI channels from the lowest free one up, never the percussion channel.
    std::unique_ptr<NoteChannel> NewNoteChannel(int instrument, int polyphony) final;

    // FluidSynth's own handle, so a test can ask it what a channel plays.
    fluid_synth_t* Handle() const { return engine_.synth.get(); }

  protected:
    explicit FluidSynthesizer(fluid::Engine engine);
    ~FluidSynthesizer() override;

  private:
    friend class FluidNoteChannel;

    fluid::Engine engine_;
    std::vector<bool> channelInUse_;
};

}  // namespace discant
