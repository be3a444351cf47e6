#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace discant {

// Lowest pitch of the ledger table, and the starting value of the lowest pitch in FindHighLow.
inline constexpr std::int16_t MIN_PITCH = 33;
inline constexpr std::int16_t MAX_PITCH = 80;

inline constexpr int kPositions = 16;  // position 0 never holds a note; 1..15 hold the piece
inline constexpr int kVoices = 2;
inline constexpr std::int16_t kCantus = 0;   // the lower voice, typed by the user
inline constexpr std::int16_t kSoprano = 1;  // the upper voice, found by the search

inline constexpr char SPACE_CHR = '\0';  // the empty name of an empty record

inline constexpr std::int16_t kNoAccidental = 0;
inline constexpr std::int16_t kSharp = 1;
inline constexpr std::int16_t kFlat = 2;

// One note of one voice at one position. Its 24-byte file image is written and read field by
// field (storage/record_image.h); the name is held as its letter, which is all that is ever
// read of it.
struct NoteRecord {
    char name = SPACE_CHR;   // 'A'..'G', or SPACE_CHR in an empty record
    std::int16_t pitch = 0;  // MIDI-style, 60 is middle C; 0 marks an empty record
    std::int16_t filled = 0;
    std::int16_t ledgerLines = 0;  // positive above the staves, negative below
    std::uint8_t ledgerShift = 0;  // 1 when the head lies in a space
    std::uint8_t reserved1 = 0;
    std::int16_t voice = 0;
    std::int16_t accidental = kNoAccidental;
    std::uint8_t reserved2 = 0;
    std::uint8_t reserved3 = 0;
    std::int16_t reserved4 = 0;
    std::int16_t octave = 0;  // counted from A: it goes up at each A, not at each C
    // Bytes 22-23 of the image belong to no field: nothing clears or fills them, copies carry them.
    std::array<std::uint8_t, 2> trailer{};

    friend bool operator==(const NoteRecord&, const NoteRecord&) = default;
};

// The name as the one-letter string the staff drawing reads ("" for an empty record).
inline std::string_view NameOf(const NoteRecord& record) {
    static constexpr std::string_view kLetters = "ABCDEFG";
    if (record.name < 'A' || record.name > 'G') return {};
    return kLetters.substr(static_cast<std::size_t>(record.name - 'A'), 1);
}

// note[position][voice]
using VoicePair = std::array<NoteRecord, kVoices>;
using Grid = std::array<VoicePair, kPositions>;

}  // namespace discant
