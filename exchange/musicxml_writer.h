#pragma once

// The piece as a MusicXML 4.0 partwise score: the soprano (treble clef) above the cantus firmus,
// one whole note a bar in the key signature of the key chosen, each note with its own spelling.

#include <string>

#include "exchange/exchange_piece.h"

namespace discant {

inline constexpr std::string_view kSopranoPartName = "Soprano";
inline constexpr std::string_view kCantusPartName = "Cantus firmus";

// The score as UTF-8 text. The piece must hold a cantus.
std::string MusicXmlText(const ExchangePiece& piece);

}  // namespace discant
