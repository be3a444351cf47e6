#pragma once

// Which SoundFont the synthesizer plays, and the one complaint when it cannot.

#include <string>

namespace discant {

// Debian's timgm6mb-soundfont: a General MIDI set of 6 MB that loads in a fraction of a second.
// Named by its own file: default-GM.sf2 is an alternatives link that follows whatever else is
// installed.
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// DISCANT_SOUNDFONT when it is set, the default otherwise.
std::string SoundFontPath();

// Whether `path` can be read and starts as a SoundFont does: a RIFF file of form "sfbk".
bool LooksLikeSoundFont(const std::string& path);

// Says on stderr that `path` gives no usable SoundFont; only the first call of a run speaks,
// since playback asks again every time it starts.
void ReportUnusableSoundFont(const std::string& path);

}  // namespace discant
