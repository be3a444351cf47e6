#pragma once

// The 24-byte little-endian image of a note record and the 768-byte image of the grid, written
// and read field by field.

#include <array>
#include <cstdint>
#include <span>

#include "model/note_record.h"

namespace discant {

inline constexpr std::size_t kRecordImageSize = 24;
inline constexpr std::size_t kGridImageSize = kPositions * kVoices * kRecordImageSize;  // 768

// Bytes 0-3 carry the letter of the name followed by zeros; they mean nothing to a reader.
void WriteRecordImage(const NoteRecord& record, std::span<std::uint8_t, kRecordImageSize> out);
// Reads every field but the name, which is left empty for the caller to rebuild.
NoteRecord ReadRecordImage(std::span<const std::uint8_t, kRecordImageSize> in);

// Record (p, v) lies at byte 48 p + 24 v.
void WriteGridImage(const Grid& grid, std::span<std::uint8_t, kGridImageSize> out);
Grid ReadGridImage(std::span<const std::uint8_t, kGridImageSize> in);

}  // namespace discant
