/*
 * Converts note records to and from a fixed byte layout that does not depend on the compiler's
 * padding or the machine's byte order. The grid functions walk positions and voices and hand a
 * 24-byte slice to the record functions. Writer and reader repeat the same offsets by hand, so a
 * change to one needs the same change in the other.
 */
#include "storage/record_image.h"

namespace discant {

namespace {

void PutInt16(std::uint8_t* at, std::int16_t value) {
    // Shifting the unsigned bits keeps the sign intact: -2 becomes 0xfffe, stored as fe ff, and
    // GetInt16 turns it back into -2.
    const auto bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(bits & 0xff);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t GetInt16(const std::uint8_t* at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

std::size_t RecordOffset(std::size_t position, std::size_t voice) {
    // The voices of one position lie side by side: position 1, voice 1 is record 3 and starts at
    // byte 72.
    return (position * kVoices + voice) * kRecordImageSize;
}

}  // namespace

void WriteRecordImage(const NoteRecord& record, std::span<std::uint8_t, kRecordImageSize> out) {
    std::uint8_t* b = out.data();
    b[0] = static_cast<std::uint8_t>(record.name);
    // Zeroed explicitly so that no old content of the buffer reaches the image; the lines below
    // fill the rest of the 24 bytes.
    b[1] = b[2] = b[3] = 0;
    PutInt16(b + 4, record.pitch);
    PutInt16(b + 6, record.filled);
    PutInt16(b + 8, record.ledgerLines);
    b[10] = record.ledgerShift;
    b[11] = record.reserved1;
    PutInt16(b + 12, record.voice);
    PutInt16(b + 14, record.accidental);
    b[16] = record.reserved2;
    b[17] = record.reserved3;
    PutInt16(b + 18, record.reserved4);
    PutInt16(b + 20, record.octave);
    b[22] = record.trailer[0];
    b[23] = record.trailer[1];
}

NoteRecord ReadRecordImage(std::span<const std::uint8_t, kRecordImageSize> in) {
    const std::uint8_t* b = in.data();
    NoteRecord record;
    record.pitch = GetInt16(b + 4);
    record.filled = GetInt16(b + 6);
    record.ledgerLines = GetInt16(b + 8);
    record.ledgerShift = b[10];
    // The reserved fields and the trailer are carried over unchanged, so reading a record and
    // writing it again keeps them.
    record.reserved1 = b[11];
    record.voice = GetInt16(b + 12);
    record.accidental = GetInt16(b + 14);
    record.reserved2 = b[16];
    record.reserved3 = b[17];
    record.reserved4 = GetInt16(b + 18);
    record.octave = GetInt16(b + 20);
    record.trailer = {b[22], b[23]};
    return record;
}

void WriteGridImage(const Grid& grid, std::span<std::uint8_t, kGridImageSize> out) {
    for (std::size_t p = 0; p < kPositions; ++p) {
        for (std::size_t v = 0; v < kVoices; ++v) {
            // The last record starts at byte 744 and ends exactly at 768, so the slice stays
            // inside the image.
            WriteRecordImage(grid[p][v], out.subspan(RecordOffset(p, v)).first<kRecordImageSize>());
        }
    }
}

Grid ReadGridImage(std::span<const std::uint8_t, kGridImageSize> in) {
    Grid grid;
    for (std::size_t p = 0; p < kPositions; ++p) {
        for (std::size_t v = 0; v < kVoices; ++v) {
            grid[p][v] = ReadRecordImage(in.subspan(RecordOffset(p, v)).first<kRecordImageSize>());
        }
    }
    return grid;
}

}  // namespace discant
