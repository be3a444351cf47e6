#include "storage/composition_file.h"

#include "model/piece_edit.h"
#include "model/record_grid.h"
#include "model/spelling.h"
#include "storage/file_checks.h"
#include "storage/record_image.h"

namespace discant {

namespace {

// The pitches the staves hold, from the lowest ledger line below the bass staff to the highest
// above the treble.
constexpr int kLowestFilePitch = MIN_PITCH;
constexpr int kHighestFilePitch = 92;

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
    if (record.pitch < kLowestFilePitch || record.pitch > kHighestFilePitch)
        return "pitch " + pitch + " is off the staves";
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

FileRefusal Damaged(std::string reason) {
    return FileRefusal{std::move(reason), FileRefusal::Kind::Damaged};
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

CompositionFileImage EncodeCompositionFile(const Piece& piece) {
    return EncodeCompositionFile(piece.playHead, GridOf(piece));
}

std::variant<Piece, FileRefusal> DecodeCompositionFile(std::span<const std::uint8_t> bytes) {
    constexpr auto kNotOne = FileRefusal::Kind::NotAComposition;
    if (bytes.size() < kCompositionFileSize) {
        return FileRefusal{std::to_string(bytes.size()) + " bytes, not 770", kNotOne};
    }
    const auto count =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    if (count < 1 || count > kPositions) {
        return FileRefusal{"count " + std::to_string(count) + ", not 1 to 16", kNotOne};
    }
    const Grid records = ReadGridImage(bytes.subspan<2, kGridImageSize>());
    if (records[0][kCantus].pitch != 0 || records[0][kSoprano].pitch != 0)
        return Damaged("a note stands before the first bar");
    Grid notes{};
    for (std::size_t bar = 1; bar < static_cast<std::size_t>(count); ++bar) {
        for (std::int16_t voice = 0; voice < kVoices; ++voice) {
            const NoteRecord& record = records[bar][static_cast<std::size_t>(voice)];
            if (record.pitch == 0) continue;
            if (const std::string fault = RecordFault(record, voice); !fault.empty())
                return Damaged("position " + std::to_string(bar) + ": " + fault);
            notes[bar][static_cast<std::size_t>(voice)] = record;
        }
        if (notes[bar][kCantus].pitch == 0)
            return Damaged("position " + std::to_string(bar) + ": the cantus has no note");
    }
    Piece piece;
    TakeNotesFromGrid(piece, notes);
    piece.playHead = count;
    piece.lengthOfPiece = static_cast<std::int16_t>(count - 1);
    piece.counterpointShown = true;
    AssertPieceOk(piece);
    return piece;
}

std::variant<Piece, FileRefusal> ReadCompositionFileAt(const std::string& path) {
    using Kind = FileRefusal::Kind;
    const auto head = ReadFileHead(path, kCompositionFileSize);
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&head))
        return DecodeCompositionFile(*bytes);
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
