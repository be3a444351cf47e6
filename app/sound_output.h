#pragma once

// Where the program's playback sounds: through the sound device, or into a WAV file.

#include <functional>
#include <optional>
#include <string>

#include "playback/synth.h"
#include "view/toolkit.h"

namespace discant {

// With no `audioOut`, a live synthesizer on the driver and device the environment names
// (playback/README.md), waiting through the toolkit's Delay so the windows keep painting while a
// note sounds. With a path, that WAV file instead: made at the first playback and holding every
// playback of the run one after another, rendered as fast as it can be; it is complete once the
// last copy of the opener is gone.
// DISCANT_AUDIO_DRIVER=null gives a silent synthesizer paced in real time. Why no synthesizer
// could be had goes into `failure`, when given.
struct ProgramSound {
    SynthOpener open;
    // Puts the WAV file in place once the run is over: why it could not, when any of the sound
    // could not be written (the old file then stays as it was). Nothing to say without a file,
    // or when nothing played.
    std::function<std::optional<std::string>()> finish;
};
ProgramSound ProgramSynth(Toolkit& toolkit, const std::string& audioOut,
                          std::string* failure = nullptr);

}  // namespace discant
