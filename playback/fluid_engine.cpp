#include "playback/fluid_engine.h"

#include <string>

#include "playback/soundfont.h"
#include "playback/synth_log.h"

namespace discant::fluid {
namespace {

// FluidSynth's default of 0.2 is quiet. At 0.35 two notes at velocity 127 peak near 0.3 with the
// default instrument and near 0.86 with the loudest of TimGM6mb (49, String Ensemble 1): loud
// enough, and never clipped.
constexpr double kGain = 0.35;

}  // namespace

std::optional<Engine> OpenEngine() {
    RouteSynthLog();
    const std::string path = SoundFontPath();
    // Checked before any handle is made, and by ourselves: fluid_is_soundfont() leaks a little
    // on a RIFF file of another kind.
    if (!LooksLikeSoundFont(path)) {
        ReportUnusableSoundFont(path);
        return std::nullopt;
    }

    Settings settings(new_fluid_settings());
    if (!settings) return std::nullopt;
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(settings.get(), "synth.gain", kGain);

    SynthHandle synth(new_fluid_synth(settings.get()));
    if (!synth) return std::nullopt;

    const int id = fluid_synth_sfload(synth.get(), path.c_str(), 1);
    if (id == FLUID_FAILED) {
        ReportUnusableSoundFont(path);
        return std::nullopt;
    }
    LoadedSoundFont soundFont(synth.get(), id);
    return Engine{std::move(settings), std::move(synth), std::move(soundFont)};
}

}  // namespace discant::fluid
