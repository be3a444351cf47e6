#pragma once

// A synthesizer that sounds nothing but keeps time: its notes are taken and dropped, and Delay
// waits as a sound device would. For machines without a sound card and for tests that play in
// real time (DISCANT_AUDIO_DRIVER=null).

#include <chrono>
#include <memory>
#include <thread>

#include "playback/synth.h"

namespace discant {

class NullSynth final : public Synth {
  public:
    std::unique_ptr<NoteChannel> NewNoteChannel(int /*instrument*/, int polyphony) override {
        if (polyphony < 1) return nullptr;
        return std::make_unique<Silent>();
    }
    void Delay(std::uint32_t ticks) override {
        std::this_thread::sleep_for(
            std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>(ticks));
    }

  private:
    struct Silent final : NoteChannel {
        void NoteOn(int /*pitch*/, int /*velocity*/) override {}
    };
};

}  // namespace discant
