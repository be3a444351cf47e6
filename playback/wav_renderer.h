#pragma once

// The synthesizer that writes a WAV file (44.1 kHz, 16-bit, stereo) instead of playing: Delay
// renders the ticks it is given, with no real waiting, so a piece's audio takes milliseconds.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "playback/fluid_synthesizer.h"
#include "storage/replacing_file.h"

namespace discant {

class WavRenderer final : public FluidSynthesizer {
  public:
    // nullptr when there is no SoundFont or the file cannot be made; the reason is on stderr.
    // "-" writes standard output. Anything else is written all or nothing: the old file stays
    // until Finish succeeds, and something that is not a regular file is refused.
    static std::unique_ptr<WavRenderer> Open(const std::string& path);
    ~WavRenderer() override;

    void Delay(std::uint32_t ticks) override;

    // Closes the file and puts it in place; false when any of the sound could not be written,
    // and then the old file is untouched. The file holds exactly the ticks waited, nothing after
    // the last Delay.
    bool Finish();

  private:
    struct FileCloser {
        void operator()(SNDFILE* file) const { sf_close(file); }
    };
    using SoundFile = std::unique_ptr<SNDFILE, FileCloser>;

    WavRenderer(fluid::Engine engine, SoundFile file, std::optional<ReplacingFile> replacing);

    SoundFile file_;
    std::optional<ReplacingFile> replacing_;  // none for standard output
    std::uint64_t framesWritten_ = 0;
    bool failed_ = false;
};

}  // namespace discant
