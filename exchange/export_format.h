#pragma once

// The formats a piece leaves Discant in, by name or by a file's extension, and the bytes of
// those this folder writes. PDF, SVG and PNG are pictures of the score: the drawing layer makes
// them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "exchange/exchange_piece.h"
#include "exchange/exchange_refusal.h"
#include "model/playback_settings.h"

namespace discant {

enum class ExportFormat { MusicXml, Mxl, Midi, Pdf, Svg, Png };

// "musicxml", "mxl", "midi" (or "mid"), "pdf", "svg", "png", in any case.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);
// The format a file name's extension stands for (".xml" and ".musicxml" are MusicXML).
std::optional<ExportFormat> ExportFormatOfPath(std::string_view path);
std::string_view ExportFormatName(ExportFormat format);

// True for the formats drawn from the score rather than written from the notes.
bool IsPicture(ExportFormat format);

// The file's bytes of the notes on the score (NotesOnScore) for MusicXML, MXL and MIDI
// (`settings` matter to MIDI only). Refused when the piece has no cantus, and for a picture
// format.
std::variant<std::vector<std::uint8_t>, ExchangeRefusal> ExportBytes(
    const Piece& piece, const ScoreDetails& details, ExportFormat format,
    const PlaybackSettings& settings);

}  // namespace discant
