#pragma once

// Discant's own files of a piece, in one pair of functions: the 770-byte composition, which holds
// the first-species piece above the cantus in the program's four modes, and MusicXML, plain or
// packed, which holds any piece with Discant's settings beside the notes.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "exchange/exchange_piece.h"
#include "exchange/exchange_refusal.h"
#include "exchange/musicxml_reader.h"

namespace discant {

enum class PieceFileFormat { Composition, MusicXml, Mxl };

// The most bytes a reader of these files needs to see: one more tells that a score is too large.
inline constexpr std::size_t kLargestPieceFile = kLargestMusicXmlFile;

// The format a piece is saved in: the composition when its records hold the piece, else MusicXML.
PieceFileFormat SavingFormatOf(const Piece& piece);
// The format a file name's extension names: ".discant", ".musicxml" or ".xml", ".mxl", in any
// case; none for another.
std::optional<PieceFileFormat> PieceFileFormatOfPath(std::string_view path);

// The file's bytes of the piece as the score shows it (a counterpoint not shown is left out).
// A composition file is refused, with the reason, for a piece its records cannot hold.
std::variant<std::vector<std::uint8_t>, ExchangeRefusal> PieceFileBytes(
    const Piece& piece, PieceFileFormat format, const ScoreDetails& details);

struct PieceFileContents {
    ImportedPiece imported;
    PieceFileFormat format = PieceFileFormat::Composition;
};

// The piece any of these files holds, told apart by its first bytes. A composition file opens
// as the program opens one: every bar of the records, playHead the count written, the soprano
// shown, and no mode (it holds none).
std::variant<PieceFileContents, ExchangeRefusal> PieceOfFileBytes(
    std::span<const std::uint8_t> bytes, const ImportOptions& options = {});

}  // namespace discant
