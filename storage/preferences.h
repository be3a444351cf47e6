#pragma once

// The five settings that outlive the program, each a 32-bit number under its key in the
// preference store, and how a setting typed into the preferences window becomes a number.

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/playback_settings.h"
#include "storage/preference_store.h"

namespace discant {

inline constexpr std::string_view kTempoKey = "TEMPO";
inline constexpr std::string_view kVelocityKey = "VELOCITY";
inline constexpr std::string_view kInstrumentKey = "INSTRUMENT";
inline constexpr std::string_view kTransposeKey = "TRANSPOSE";
inline constexpr std::string_view kStartupToolsKey = "STARTUPTOOLS";

// The settings as start-up reads them. Without "TEMPO" nothing counts as stored and all five
// take their defaults; otherwise each takes its stored number, or its own default when that is
// missing or not exactly a 32-bit integer. All five are then written back and the store
// synchronised, so a first start leaves the defaults stored.
PlaybackSettings LoadPreferences(PreferenceStore& store);

// The leading decimal integer of a text: blanks skipped, an optional sign, then digits; 0 when
// no digit follows. What comes after the digits is ignored, and a number beyond 32 bits stops
// at the nearest 32-bit limit.
std::int32_t LeadingIntValue(std::string_view text);

// A text that is one whole decimal number from `lowest` to `highest` (blanks around it and a
// sign allowed); nothing for anything else.
std::optional<std::int32_t> WholeNumberIn(std::string_view text, std::int32_t lowest,
                                          std::int32_t highest);

// The ranges the preferences window accepts.
inline constexpr std::int32_t kSlowestTempo = 1, kFastestTempo = 600;
inline constexpr std::int32_t kSoftestVelocity = 0, kLoudestVelocity = 127;

}  // namespace discant
