// Any byte string given to the MusicXML reader, plain or packed, is either refused in words that
// are UTF-8 (they go into JSON), or read into a piece Discant can hold: 1 to 15 cantus notes,
// each spelled so that its letter names its pitch, and a soprano no longer than the cantus.
// Written out again and read back, such a piece comes back the same. Read as a piece of any
// species, the bytes give a consistent piece of 1 to 15 bars or a refusal, and a piece read
// comes back the same from the score Discant writes of it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <variant>

#include "exchange/musicxml_reader.h"
#include "exchange/musicxml_writer.h"
#include "exchange/written_pitch.h"
#include "model/record_grid.h"
#include "model/utf8_text.h"

namespace {

using namespace discant;

void Require(bool condition) {
    if (!condition) std::abort();
}

void RequireHeld(const NoteRecord& record, int voice) {
    Require(record.pitch >= kLowestHeldPitch && record.pitch <= kHighestHeldPitch);
    Require(record.voice == voice && record.filled == 1);
    Require(WrittenPitchOf(record).Midi() == record.pitch);
    Require(record.name == WrittenPitchOf(record).step);
}

}  // namespace

// The piece of any species the bytes hold, written and read back.
void RequireSpeciesComeBack(std::span<const std::uint8_t> bytes) {
    auto read = ReadMusicXml(bytes);
    const auto* imported = std::get_if<ImportedPiece>(&read);
    if (imported == nullptr) return;
    const Piece& piece = imported->piece;
    Require(!PieceFault(piece));
    Require(piece.lengthOfPiece >= 1 && piece.lengthOfPiece <= kMaxBars);
    Require(piece.playHead == piece.lengthOfPiece + 1);
    Require(static_cast<int>(piece.Cantus().size()) == piece.lengthOfPiece);
    const std::string again = MusicXmlText(piece, {imported->title, imported->rulebook});
    auto back =
        ReadMusicXml(std::span(reinterpret_cast<const std::uint8_t*>(again.data()), again.size()));
    Require(std::holds_alternative<ImportedPiece>(back));
    Require(std::get<ImportedPiece>(back).piece == piece);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    RequireSpeciesComeBack(bytes);
    auto read = DecodeMusicXml(bytes);
    if (const auto* refused = std::get_if<ExchangeRefusal>(&read)) {
        Require(IsUtf8(refused->message));
        return 0;
    }
    const Piece& c = std::get<Piece>(read);
    Require(!PieceFault(c));
    Require(c.lengthOfPiece >= 1 && c.lengthOfPiece < kPositions);
    Require(c.playHead == c.lengthOfPiece + 1);
    const Grid note = GridOf(c);
    for (int p = 1; p < kPositions; ++p) {
        const VoicePair& pair = note[static_cast<std::size_t>(p)];
        if (p > c.lengthOfPiece) {
            Require(pair[kCantus].pitch == 0 && pair[kSoprano].pitch == 0);
            continue;
        }
        RequireHeld(pair[kCantus], kCantus);
        if (pair[kSoprano].pitch != 0) RequireHeld(pair[kSoprano], kSoprano);
    }

    const std::string again = MusicXmlText(NotesOnScore(c), {"again"});
    auto decoded = DecodeMusicXml(
        std::span(reinterpret_cast<const std::uint8_t*>(again.data()), again.size()));
    Require(std::holds_alternative<Piece>(decoded));
    Require(std::get<Piece>(decoded) == c);
    return 0;
}
