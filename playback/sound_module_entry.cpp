// The entry point of the sound module (sound_module.h), its only exported symbol.

#include "playback/sound_module.h"
#include "storage/replacing_file.h"

extern "C" __attribute__((visibility("default"))) const discant::SoundModule* DiscantSoundModule() {
    // The module has its own copy of the core's file writing, and so of the files it has not
    // finished: a stop removes them too, then reaches the program's handler.
    static const bool removesOnStop = (discant::RemoveUnfinishedFilesWhenStopped(), true);
    (void)removesOnStop;
    static const discant::SoundModule module{discant::kSoundModuleVersion, &discant::OpenLiveSynth,
                                             &discant::OpenWavFile};
    return &module;
}
