#include "storage/composition_file.h"

#include "model/spelling.h"
#include "storage/file_checks.h"
#include "storage/record_image.h"

namespace discant {

namespace {

// The signs a note of this pitch carries in a file the program wrote: its own spelling (a sharp
// on a black key), or a sign typed with its letter: the flat of the letter above, the sharp of
// the letter below.
bool WrittenSign(int pitch, std::int16_t accidental) {
    if (accidental == GetAccidental(pitch)) return true;
    if (accidental == kFlat) return GetAccidental(pitch + 1) == kNoAccidental;
    if (accidental == kSharp) return GetAccidental(pitch - 1) == kNoAccidental;
    return false;
}

// Why a note record is not one the program writes into row `voice`; empty when it is. Every
// writer spells the pitch with the ledger table and the octave of the letter drawn: a record
// that disagrees would be drawn as another note, or far off the staff.
std::string RecordFault(const NoteRecord& record, std::int16_t voice) {
    const std::string pitch = std::to_string(record.pitch);
    if (record.voice != voice) {
        return "voice " + std::to_string(record.voice) + " in the " +
               (voice == kCantus ? "cantus" : "soprano") + " row";
    }
    if (!WrittenSign(record.pitch, record.accidental)) {
        constexpr const char* kSigns[] = {"no sign", "a sharp", "a flat"};
        const bool named = record.accidental >= kNoAccidental && record.accidental <= kFlat;
        return (named ? std::string(kSigns[record.accidental])
                      : "sign " + std::to_string(record.accidental)) +
               " on pitch " + pitch;
    }
    if (record.octave != DrawnOctave(record.pitch, record.accidental))
        return "octave " + std::to_string(record.octave) + " for pitch " + pitch;
    std::uint8_t shift = 0;
    if (record.ledgerLines != GetLegerLines(record.pitch, shift))
        return std::to_string(record.ledgerLines) + " ledger lines for pitch " + pitch;
    if (record.ledgerShift != shift)
        return "ledger shift " + std::to_string(record.ledgerShift) + " for pitch " + pitch;
    return {};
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
        for (std::int16_t voice = 0; voice < kVoices; ++voice) {
            NoteRecord& record = contents.note[p][static_cast<std::size_t>(voice)];
            if (record.pitch < 0 || record.pitch > 127) {
                return FileRefusal{"pitch " + std::to_string(record.pitch) + " at position " +
                                   std::to_string(p) + " is outside 0 to 127"};
            }
            if (record.pitch == 0) continue;
            if (const std::string fault = RecordFault(record, voice); !fault.empty())
                return FileRefusal{"position " + std::to_string(p) + ": " + fault};
            record.name = DrawnNoteName(record.pitch, record.accidental);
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

std::optional<FileRefusal> OpenCompositionFileAt(Composition& c, const std::string& path,
                                                 CompositionView& view) {
    using Kind = FileRefusal::Kind;
    const auto head = ReadFileHead(path, kCompositionFileSize);
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&head))
        return ReadCompositionFile(c, *bytes, view);
    switch (std::get<Unreadable>(head)) {
        case Unreadable::Folder:
            return FileRefusal{"a folder, not a composition file", Kind::Folder};
        case Unreadable::NotAFile:
            return FileRefusal{"not a regular file", Kind::NotAFile};
        case Unreadable::Missing:
        case Unreadable::ReadFailed:
            break;
    }
    return FileRefusal{"cannot be read", Kind::Unreadable};
}

}  // namespace discant
