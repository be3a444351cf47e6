#pragma once

// The file renderer as the programs see it: a synthesizer that writes a WAV file (44.1 kHz,
// 16-bit, stereo), its Delay rendering the ticks instead of waiting them. Free of FluidSynth's
// headers, like synth.h.

#include <memory>
#include <string>

#include "playback/synth.h"

namespace discant {

class FileSynth : public Synth {
  public:
    // Closes the file; false when any of the sound could not be written. Destruction closes it
    // too.
    virtual bool Finish() = 0;
};

// nullptr when there is no SoundFont, `path` is refused or the file cannot be made; the reason
// is on stderr. The file is written all or nothing: the old one stays until Finish succeeds.
std::unique_ptr<FileSynth> OpenWavFile(const std::string& path);

}  // namespace discant
