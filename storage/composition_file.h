#pragma once

// The composition file: 770 bytes, a 16-bit count (the entry point when it was written, the
// number of entered cantus notes + 1) followed by the 768-byte image of the note records of a
// first-species piece with the counterpoint above (model/record_grid.h).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "model/note_record.h"
#include "model/piece.h"

namespace discant {

inline constexpr std::size_t kCompositionFileSize = 2 + 768;

using CompositionFileImage = std::array<std::uint8_t, kCompositionFileSize>;

// The image of a count and a grid of records as they stand.
CompositionFileImage EncodeCompositionFile(std::int16_t count, const Grid& note);
// The image of a piece the records can hold (RecordsCannotHold): its entry point, and every note
// of bars 1..15, those a deletion left beyond the entry point included.
CompositionFileImage EncodeCompositionFile(const Piece& piece);

struct FileRefusal {
    enum class Kind {
        NotAComposition,  // not a Discant composition at all: too short, or no note count
        Damaged,          // shaped like one, but holding what the program never writes
        Unreadable,       // missing, or no right to read it, or reading failed
        Folder,
        NotAFile,  // a device, a pipe or a socket: never opened
    };
    std::string reason;  // short enough for the message line
    Kind kind = Kind::Damaged;
};

// Reads an image the program could have written: at least 770 bytes (nothing past byte 770 is
// read) and a count of 1 to 16; then, in bars 1 to count - 1, a cantus note in every bar, a
// counterpoint note only over one, each of a pitch the staves hold (A1 to G#6) and spelled as
// the program spells it: in its own row, with the ledger lines of the ledger table, and with the
// sign and octave of its pitch or of the letter typed for it (a flat of the letter above, a sharp
// of the letter below). Position 0 holds nothing. Anything else is refused whole. What the
// records hold beyond the count (notes a deletion left behind) and in the fields that carry no
// music is not read. The piece has the entry point count, the length count - 1 and its
// counterpoint on the score; its species, place, mode and key are the defaults.
std::variant<Piece, FileRefusal> DecodeCompositionFile(std::span<const std::uint8_t> bytes);

// DecodeCompositionFile on the first 770 bytes of the regular file at `path`. Anything but a
// regular file is refused unopened, so a pipe cannot block the reader.
std::variant<Piece, FileRefusal> ReadCompositionFileAt(const std::string& path);

}  // namespace discant
