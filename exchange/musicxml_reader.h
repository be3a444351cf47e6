#pragma once

// A teacher's cantus, or a whole exercise of any species, from a notation program: a MusicXML
// score (uncompressed or in its compressed archive) with one or two parts of at most 15 bars of
// a whole note.
//
// One part is a cantus firmus, one note a bar whatever the lengths written. Of two parts, the one
// whose notes are all whole notes on the barlines is the cantus, and the rhythm of the other, the
// counterpoint, says the species. When both are (first species), the cantus is the part named as
// one ("Cantus", "Cantus firmus"), else the voice the reader is told, else the lower. When neither
// is, the notes are taken one against one as a first-species exercise whatever their lengths,
// the cantus chosen as in first species. A score Discant wrote names its species, the cantus's
// voice, its mode and rulebook, and those are what it reopens with.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "exchange/exchange_refusal.h"
#include "model/piece.h"

namespace discant {

// Larger files are refused unread: a piece of 15 bars takes some tens of kilobytes, and a
// notation program's layout data some tens more. The same bound holds for the score inside an
// archive.
inline constexpr std::size_t kLargestMusicXmlFile = 2 * 1024 * 1024;

struct ImportOptions {
    // Which of two parts of whole notes is the cantus when neither is named as one; the lower
    // when none is given.
    std::optional<CantusPlace> cantusVoice;
};

struct ImportedPiece {
    // As a loaded piece stands: bars 1..n, lengthOfPiece n, playHead n + 1, the key of the first
    // cantus note, the mode the score names (Modal when it names none) and the counterpoint
    // shown when there is one.
    Piece piece;
    std::string title;     // the work's title, when the score has one
    std::string rulebook;  // the name of the one a score of Discant's names
};

std::variant<ImportedPiece, ExchangeRefusal> ReadMusicXml(std::span<const std::uint8_t> bytes,
                                                          const ImportOptions& options = {});

// The first-species piece above the cantus the bytes hold, as the composition records would keep
// it: notes in bars 1..n, lengthOfPiece n, playHead n + 1, the key of the first cantus note, the
// mode, and the counterpoint shown when there is one. Each note is spelled as the program stores
// it (written_pitch.h). A piece the records cannot hold (another species, the counterpoint below,
// a named mode) is refused, as is what ReadMusicXml refuses.
std::variant<Piece, ExchangeRefusal> DecodeMusicXml(std::span<const std::uint8_t> bytes);

}  // namespace discant
