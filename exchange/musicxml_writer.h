#pragma once

// The piece as a MusicXML 4.0 partwise score: the upper voice above the lower, each on the clef
// its range asks for, in the key signature of the mode, every note with its own spelling, its
// written value, its ties and the beams of its eighths, a bar a whole note. A piece the
// composition records cannot hold (another species, the counterpoint below, a named mode) also
// carries Discant's settings, so that it reopens as it was; the first-species piece above the
// cantus is written as it always has been.

#include <string>
#include <string_view>

#include "exchange/exchange_piece.h"

namespace discant {

inline constexpr std::string_view kSopranoPartName = "Soprano";
inline constexpr std::string_view kCantusPartName = "Cantus firmus";
// The counterpoint below the cantus is no soprano.
inline constexpr std::string_view kLowerCounterpointPartName = "Counterpoint";

// The names of the settings fields under <identification><miscellaneous>.
inline constexpr std::string_view kSpeciesField = "discant-species";
inline constexpr std::string_view kCantusVoiceField = "discant-cantus-voice";
inline constexpr std::string_view kModeField = "discant-mode";
inline constexpr std::string_view kRulebookField = "discant-rulebook";

// "upper" or "lower": where the cantus stands, as files and the command line say it.
std::string_view CantusVoiceWord(CantusPlace place);

// The score of the notes on the score (NotesOnScore) as UTF-8 text. The piece must hold a
// cantus.
std::string MusicXmlText(const Piece& piece, const ScoreDetails& details);

}  // namespace discant
