#pragma once

// The synthesizer that plays through the sound device.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "playback/synth.h"

namespace discant {

struct LiveSynthOptions {
    // FluidSynth's audio driver by name ("alsa", "pulseaudio", ...); empty for FluidSynth's
    // default. The "file" driver, which writes fluidsynth.wav into the current folder, is refused.
    std::string driver;
    // With the ALSA driver, the PCM device; empty for "default". "null" plays into nothing,
    // which exercises the live path on a machine without a sound card.
    std::string alsaDevice;
    // How Delay waits: the toolkit's own delay, which keeps the windows painting while a note
    // sounds; empty to sleep.
    std::function<void(std::uint32_t ticks)> wait;
    // When given, receives the reason a synthesizer could not be opened, in a musician's words.
    std::string* failure = nullptr;
};

// The driver name that gives a silent synthesizer paced in real time (playback/null_synth.h).
inline constexpr std::string_view kSilentDriver = "null";

// nullptr when there is no SoundFont or no device to be had (a headless machine, a device held
// by another program): that fails within milliseconds, never waits for the device, and prints
// nothing but the one SoundFont report.
std::unique_ptr<Synth> OpenLiveSynth(const LiveSynthOptions& options = {});

// The driver and device the environment names: DISCANT_AUDIO_DRIVER and DISCANT_AUDIO_DEVICE,
// empty when unset. The wait is left empty.
LiveSynthOptions LiveSynthOptionsFromEnvironment();

}  // namespace discant
