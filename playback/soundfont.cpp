/*
 * Chooses the SoundFont path, tests a file by its header alone, and reports an unusable one.
 */
#include "playback/soundfont.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace discant {

std::string SoundFontPath() {
    const char* chosen = std::getenv("DISCANT_SOUNDFONT");
    // A variable that is set but empty counts as unset.
    return chosen != nullptr && *chosen != '\0' ? chosen : kDefaultSoundFont;
}

bool LooksLikeSoundFont(const std::string& path) {
    std::array<char, 12> header{};
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened, or holds fewer than 12 bytes, fails here.
    if (!file.read(header.data(), header.size())) return false;
    const std::string_view text(header.data(), header.size());
    return text.substr(0, 4) == "RIFF" && text.substr(8, 4) == "sfbk";
}

void ReportUnusableSoundFont(const std::string& path) {
    static std::atomic<bool> reported{false};
    // The exchange returns the old value, so of several threads arriving together just one prints.
    if (reported.exchange(true)) return;
    std::fprintf(stderr,
                 "discant: no usable SoundFont at %s, so nothing will sound (install "
                 "timgm6mb-soundfont or set DISCANT_SOUNDFONT to a .sf2 file)\n",
                 path.c_str());
}

}  // namespace discant
