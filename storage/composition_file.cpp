#include "storage/composition_file.h"

#include <algorithm>

#include "model/spelling.h"
#include "storage/record_image.h"

namespace discant {

namespace {

// The letter a record is drawn by. The pitch alone spells a black key as a sharp; a typed flat
// keeps its flat, so it takes the letter above (a saved B flat must not come back as A flat).
char NameFromPitch(const NoteRecord& record) {
    if (record.pitch == 0) return SPACE_CHR;
    if (record.accidental == kFlat) return GetNoteName(record.pitch + 1);
    return GetNoteName(record.pitch);
}

// The ledger lines that some pitch gets, from the most below the staves to the most above. A note
// with more would only cost drawing time: up to 32768 lines far off the staff.
struct LedgerRange {
    int below = 0, above = 0;
};
constexpr LedgerRange kLedgerRange = [] {
    LedgerRange range;
    for (int pitch = 0; pitch <= 127; ++pitch) {
        std::uint8_t shift = 0;
        const int lines = GetLegerLines(pitch, shift);
        range.below = std::min(range.below, lines);
        range.above = std::max(range.above, lines);
    }
    return range;
}();

}  // namespace

CompositionFileImage EncodeCompositionFile(std::int16_t count, const Grid& note) {
    CompositionFileImage image{};
    const auto bits = static_cast<std::uint16_t>(count);
    image[0] = static_cast<std::uint8_t>(bits & 0xff);
    image[1] = static_cast<std::uint8_t>(bits >> 8);
    WriteGridImage(note, std::span(image).subspan<2, kGridImageSize>());
    return image;
}

std::variant<CompositionFileContents, FileRefusal> DecodeCompositionFile(
    std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kCompositionFileSize) {
        return FileRefusal{"too short for a composition (" + std::to_string(bytes.size()) +
                           " bytes)"};
    }
    CompositionFileContents contents;
    contents.count =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    if (contents.count < 1 || contents.count > kPositions) {
        return FileRefusal{"note count " + std::to_string(contents.count) + " is outside 1 to 16"};
    }
    contents.note = ReadGridImage(bytes.subspan<2, kGridImageSize>());
    for (std::size_t p = 0; p < kPositions; ++p) {
        for (auto& record : contents.note[p]) {
            if (record.pitch < 0 || record.pitch > 127) {
                return FileRefusal{"pitch " + std::to_string(record.pitch) + " at position " +
                                   std::to_string(p) + " is outside 0 to 127"};
            }
            if (record.pitch != 0 && (record.ledgerLines < kLedgerRange.below ||
                                      record.ledgerLines > kLedgerRange.above)) {
                return FileRefusal{"position " + std::to_string(p) + " has " +
                                   std::to_string(record.ledgerLines) + " ledger lines"};
            }
            record.name = NameFromPitch(record);
        }
    }
    return contents;
}

std::optional<FileRefusal> ReadCompositionFile(Composition& c, std::span<const std::uint8_t> bytes,
                                               CompositionView& view) {
    auto decoded = DecodeCompositionFile(bytes);
    if (auto* refused = std::get_if<FileRefusal>(&decoded)) return std::move(*refused);
    const auto& contents = std::get<CompositionFileContents>(decoded);

    ResetAll(c, view);
    c.note = contents.note;
    c.lengthOfPiece = static_cast<std::int16_t>(contents.count - 1);
    for (std::int16_t p = 1; p <= c.lengthOfPiece; ++p) {
        for (const NoteRecord& record : c.note[static_cast<std::size_t>(p)]) {
            if (record.pitch != 0) view.PlotNote(p, record, true);
        }
    }
    c.playHead = contents.count;
    c.solutionFound = 1;
    return std::nullopt;
}

}  // namespace discant
