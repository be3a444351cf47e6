#pragma once

// The FluidSynth handles that the live synthesizer and the file renderer share: settings, the
// synthesizer and its SoundFont, each wrapped once. An Engine declares them in the order they
// are made, so they are destroyed in exactly the reverse order.

#include <fluidsynth.h>

#include <memory>
#include <optional>
#include <utility>

namespace discant::fluid {

struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
using Settings = std::unique_ptr<fluid_settings_t, SettingsDeleter>;
using SynthHandle = std::unique_ptr<fluid_synth_t, SynthDeleter>;

// A SoundFont loaded into a synthesizer, unloaded from it again on destruction.
class LoadedSoundFont {
  public:
    LoadedSoundFont(fluid_synth_t* synth, int id) : synth_(synth), id_(id) {}
    LoadedSoundFont(LoadedSoundFont&& other) noexcept
        : synth_(std::exchange(other.synth_, nullptr)), id_(other.id_) {}
    LoadedSoundFont& operator=(LoadedSoundFont&&) = delete;
    ~LoadedSoundFont() {
        if (synth_ != nullptr) fluid_synth_sfunload(synth_, id_, 0);
    }

  private:
    fluid_synth_t* synth_;
    int id_;
};

struct Engine {
    Settings settings;
    SynthHandle synth;
    LoadedSoundFont soundFont;
};

inline constexpr int kSampleRate = 44100;

// A synthesizer at 44.1 kHz with the SoundFont of SoundFontPath() loaded; nullopt, the SoundFont
// reported, when that gives none. Routes FluidSynth's log first.
std::optional<Engine> OpenEngine();

}  // namespace discant::fluid
