#pragma once

// The composition file: 770 bytes, a 16-bit count (the entry position when it was written, the
// number of entered cantus notes + 1) followed by the 768-byte image of the grid.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "model/composition.h"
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
    enum class Kind {
        Damaged,     // read, but not a composition the program could have written
        Unreadable,  // missing, or no right to read it, or reading failed
        Folder,
        NotAFile,  // a device, a pipe or a socket: never opened
    };
    std::string reason;  // short enough for the message line
    Kind kind = Kind::Damaged;
};

// Reads an image the program could have written: at least 770 bytes (nothing past byte 770 is
// read), a count of 1 to 16, pitches of 0 to 127 and every note spelled as the program spells
// it: in its own row, with the ledger lines of the ledger table, and with the sign and octave of
// its pitch or of the letter typed for it (a flat of the letter above, a sharp of the letter
// below). Anything else is refused whole. Names come back from pitch and sign.
std::variant<CompositionFileContents, FileRefusal> DecodeCompositionFile(
    std::span<const std::uint8_t> bytes);

// Opens an image into the composition. The image is checked whole before anything changes, so a
// refused one leaves the composition as it was. Otherwise: ResetAll, the whole grid from the
// image, the notes of positions 1 to count - 1 drawn (cantus, then soprano), lengthOfPiece
// count - 1, playHead count and solutionFound 1, so that playback plays the soprano read.
std::optional<FileRefusal> ReadCompositionFile(Composition& c, std::span<const std::uint8_t> bytes,
                                               CompositionView& view = NoView());

// ReadCompositionFile on the first 770 bytes of the regular file at `path`. Anything but a
// regular file is refused unopened, so a pipe cannot block the reader.
std::optional<FileRefusal> OpenCompositionFileAt(Composition& c, const std::string& path,
                                                 CompositionView& view = NoView());

}  // namespace discant
