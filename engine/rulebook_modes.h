#pragma once

// Which key modes a rulebook offers. Classic has the program's four; Textbook has Major, Minor,
// Modal and the six church modes by name, but not Penta: its rules read a pentatonic cantus as
// Modal does, by the church mode its notes make, so Penta would be Modal under another name.

#include <cstdint>
#include <string_view>

#include "engine/rule_switches.h"
#include "model/key_mode.h"

namespace discant {

constexpr bool ModeOffered(Rulebook rulebook, int mode) {
    if (!IsKeyMode(mode)) return false;
    return rulebook == Rulebook::Classic ? !IsChurchMode(mode) : mode != kPenta;
}

// The mode a piece takes when the rulebook comes in force: Modal for one it does not offer.
constexpr std::int16_t ModeUnder(Rulebook rulebook, std::int16_t mode) {
    return ModeOffered(rulebook, mode) ? mode : kModal;
}

// Why the rulebook does not offer the mode, for the command line and the message line.
constexpr std::string_view ModeRefusal(Rulebook rulebook) {
    return rulebook == Rulebook::Classic
               ? "the church modes by name are the Textbook rulebook's: add --rulebook textbook"
               : "the Textbook rulebook reads a pentatonic cantus by the church mode its notes "
                 "make, as Modal does: Penta is the Classic rulebook's";
}

}  // namespace discant
