#pragma once

// The sound module (playback/sound_module.h), opened when the program first plays or renders
// sound and kept for the rest of the run: what it hands out runs on its code.

#include <string>
#include <vector>

#include "playback/sound_module.h"

namespace discant {

// The places the module is looked for, in order: the installed folder relative to the program's
// own, then the build tree it was built in.
std::vector<std::string> SoundModulePlaces();

// The first of `places` that holds a file opened as the sound module; nullptr when none does or
// it cannot be loaded, and `failure` (when given) then says why sound is unavailable. A module
// once loaded is kept; a failure is tried again at the next call.
const SoundModule* LoadSoundModule(const std::vector<std::string>& places, std::string* failure);
const SoundModule* LoadSoundModule(std::string* failure);

}  // namespace discant
