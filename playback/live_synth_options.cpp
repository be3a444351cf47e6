#include "playback/live_synth.h"

#include <cstdlib>

// Apart from the live synthesizer itself: the program reads the driver before it loads the
// sound module, which the silent driver never needs.

namespace discant {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

LiveSynthOptions LiveSynthOptionsFromEnvironment() {
    LiveSynthOptions options;
    options.driver = Environment("DISCANT_AUDIO_DRIVER");
    options.alsaDevice = Environment("DISCANT_AUDIO_DEVICE");
    return options;
}

}  // namespace discant
