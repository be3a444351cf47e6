#pragma once

// The compressed MusicXML file: a zip archive holding the score, named by
// META-INF/container.xml. Both directions work in memory.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "exchange/exchange_refusal.h"

namespace discant {

// The archive of a score's text. Empty only when the compressor fails (out of memory).
std::vector<std::uint8_t> MxlArchiveOf(std::string_view scoreText);

// True when the bytes begin as a zip archive does.
bool LooksLikeZip(std::span<const std::uint8_t> bytes);

// The text of the score the archive's container names. No entry is read past `largestText`
// bytes, whatever its header claims, so a small archive cannot unpack into a huge one.
std::variant<std::string, ExchangeRefusal> ScoreTextOfMxl(std::span<const std::uint8_t> archive,
                                                          std::size_t largestText);

}  // namespace discant
