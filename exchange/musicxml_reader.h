#pragma once

// A teacher's cantus, or a whole exercise, from a notation program: a MusicXML score
// (uncompressed or in its compressed archive) with one or two parts of at most 15 notes. The
// notes are taken one against one, whatever their durations; with two parts the lower is the
// cantus firmus and the upper the soprano, unless just one of them is named as the cantus.

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "exchange/exchange_refusal.h"
#include "model/piece.h"

namespace discant {

// Larger files are refused unread: a piece of 15 notes takes a few kilobytes, and a notation
// program's layout data some tens more. The same bound holds for the score inside an archive.
inline constexpr std::size_t kLargestMusicXmlFile = 2 * 1024 * 1024;

// The piece the bytes hold, as a loaded piece stands: notes in bars 1..n, lengthOfPiece n,
// playHead n + 1, the key of the first cantus note, the key mode the score names (Modal when it
// names none), and its counterpoint on the score when it has one. Or why the bytes are refused.
std::variant<Piece, ExchangeRefusal> DecodeMusicXml(std::span<const std::uint8_t> bytes);

}  // namespace discant
