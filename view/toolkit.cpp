/*
 * Turns short text into four-byte codes and typed characters into key-down events, keeping no
 * state.
 */
#include "view/toolkit.h"

namespace discant {

std::optional<FourCC> FourCC::Padded(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    FourCC code;
    // A new code starts as four blanks, so bytes past the text's end stay padded.
    for (std::size_t i = 0; i < text.size(); ++i) code.chars_[i] = text[i];
    return code;
}

KeyEvent KeyDownOf(char16_t unit) {
    switch (unit) {
        case u' ':
            return {unit, kSpaceBarKeyCode};
        case 8:  // backspace
            return {unit, 51};
        case 13:  // return
            return {unit, 36};
        case 27:  // escape
            return {unit, 53};
        // Other units carry code 0, so handlers must tell them apart by character.
        default:
            return {unit, 0};
    }
}

}  // namespace discant
