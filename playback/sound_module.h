#pragma once

// The synthesizers that need FluidSynth, as the loadable sound module hands them to the desktop
// program. FluidSynth brings some fifty libraries of its own (SDL, PulseAudio, JACK, codecs);
// kept in a module, they are loaded at the first playback (app/sound_module_loader.h) instead
// of before the window shows. Program and module are built together, so the table may speak C++.

#include <memory>
#include <string>

#include "playback/file_synth.h"
#include "playback/live_synth.h"

namespace discant {

struct SoundModule {
    // kSoundModuleVersion of the module's build: a module of another build is refused.
    int version;
    std::unique_ptr<Synth> (*openLiveSynth)(const LiveSynthOptions& options);
    std::unique_ptr<FileSynth> (*openWavFile)(const std::string& path);
};

// Raised whenever SoundModule changes.
inline constexpr int kSoundModuleVersion = 1;

// The one symbol the module exports: a function returning its table.
inline constexpr const char* kSoundModuleEntry = "DiscantSoundModule";
using SoundModuleEntry = const SoundModule* (*)();

}  // namespace discant
