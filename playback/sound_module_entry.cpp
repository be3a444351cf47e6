// The entry point of the sound module (sound_module.h), its only exported symbol.

#include "playback/sound_module.h"

extern "C" __attribute__((visibility("default"))) const discant::SoundModule* DiscantSoundModule() {
    static const discant::SoundModule module{discant::kSoundModuleVersion, &discant::OpenLiveSynth,
                                             &discant::OpenWavFile};
    return &module;
}
