/*
 * Turns key mode numbers into names and back, and gives the church modes their white-key finals.
 */
#include "model/key_mode.h"

#include <array>
#include <cctype>

namespace discant {

namespace {

constexpr std::array<std::string_view, kKeyModes> kNames = {
    "Major",    "Minor",  "Modal",      "Penta",   "Dorian",
    "Phrygian", "Lydian", "Mixolydian", "Aeolian", "Ionian",
};

}  // namespace

std::string_view KeyModeDisplayName(int keyMode) {
    if (!IsKeyMode(keyMode)) return {};
    return kNames[static_cast<std::size_t>(keyMode)];
}

std::optional<std::int16_t> ParseKeyMode(std::string_view name) {
    for (std::int16_t mode = 0; mode < kKeyModes; ++mode) {
        const std::string_view known = kNames[static_cast<std::size_t>(mode)];
        // Equal sizes keep the index within both names and stop a prefix such as "Dor" from
        // matching.
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            // tolower is undefined for a negative char, hence the casts.
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(known[i]));
        }
        if (same) return mode;
    }
    return std::nullopt;
}

int ChurchModeWhiteFinal(int mode) {
    constexpr int kFinals[] = {2, 4, 5, 7, 9, 0};  // D E F G A C
    // Mixolydian, mode 7, reads index 7 - 4 = 3, which holds 7, the pitch class of G.
    return IsChurchMode(mode) ? kFinals[mode - kDorian] : -1;
}

}  // namespace discant
