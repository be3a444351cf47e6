#pragma once

// The key modes a piece can be judged in: the program's four from the start, then the six church
// modes by name, which only the Textbook rulebook offers. Item k of the mode pop-up is mode k - 1.

#include <cstdint>
#include <optional>
#include <string_view>

namespace discant {

inline constexpr std::int16_t kMajor = 0, kMinor = 1, kModal = 2, kPenta = 3;
inline constexpr std::int16_t kDorian = 4, kPhrygian = 5, kLydian = 6, kMixolydian = 7,
                              kAeolian = 8, kIonian = 9;
inline constexpr std::int16_t kKeyModes = 10;

// The first four modes' names as the key text has always shown them, five characters each.
inline constexpr std::string_view keyModeName = "MajorMinorModalPenta";

constexpr bool IsKeyMode(int mode) {
    return mode >= kMajor && mode < kKeyModes;
}
constexpr bool IsChurchMode(int mode) {
    return mode >= kDorian && mode < kKeyModes;
}

// "Major" ... "Penta", "Dorian" ... "Ionian"; empty for a number that is no mode.
std::string_view KeyModeDisplayName(int keyMode);
// A mode by its name in any case ("dorian", "Major"); none for another word.
std::optional<std::int16_t> ParseKeyMode(std::string_view name);

// A church mode's final relative to its white-key form: the pitch class of D for Dorian, E for
// Phrygian, F Lydian, G Mixolydian, A Aeolian, C Ionian; -1 for the program's own four modes.
int ChurchModeWhiteFinal(int mode);

}  // namespace discant
