#pragma once

// The composition file: 770 bytes, a 16-bit count (the entry position when it was written, the
// number of entered cantus notes + 1) followed by the 768-byte image of the grid.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "model/note_record.h"

namespace discant {

inline constexpr std::size_t kCompositionFileSize = 2 + 768;

using CompositionFileImage = std::array<std::uint8_t, kCompositionFileSize>;

CompositionFileImage EncodeCompositionFile(std::int16_t count, const Grid& note);

struct CompositionFileContents {
    std::int16_t count;  // 1..16
    Grid note;           // names rebuilt from the pitches
};

struct FileRefusal {
    std::string reason;  // short enough for the message line
};

// Reads an image the program could have written: at least 770 bytes (nothing past byte 770 is
// read), a count of 1 to 16 and pitches of 0 to 127. Anything else is refused whole.
std::variant<CompositionFileContents, FileRefusal> DecodeCompositionFile(
    std::span<const std::uint8_t> bytes);

}  // namespace discant
