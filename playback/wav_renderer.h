#pragma once

// The synthesizer that writes a WAV file (44.1 kHz, 16-bit, stereo) instead of playing: Delay
// renders the ticks it is given, with no real waiting, so a piece's audio takes milliseconds.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

#include "playback/fluid_synthesizer.h"

namespace discant {

class WavRenderer final : public FluidSynthesizer {
  public:
    // nullptr when there is no SoundFont or the file cannot be made; the reason is on stderr.
    static std::unique_ptr<WavRenderer> Open(const std::string& path);
    ~WavRenderer() override;

    void Delay(std::uint32_t ticks) override;

    // Closes the file; false when any of the sound could not be written. The file holds exactly
    // the ticks waited, nothing after the last Delay.
    bool Finish();

  private:
    struct FileCloser {
        void operator()(SNDFILE* file) const { sf_close(file); }
    };
    using SoundFile = std::unique_ptr<SNDFILE, FileCloser>;

    WavRenderer(fluid::Engine engine, SoundFile file);

    SoundFile file_;
    std::uint64_t framesWritten_ = 0;
    bool failed_ = false;
};

}  // namespace discant
