#include "storage/composition_file.h"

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
            record.name = NameFromPitch(record);
        }
    }
    return contents;
}

}  // namespace discant
