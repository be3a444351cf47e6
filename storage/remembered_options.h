#pragma once

// The options a user sets from the menus and the main window, remembered between runs under keys
// of their own beside the five stored preferences: the partial results, the two interval rows,
// automatic play and the key mode.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/line_draw.h"
#include "model/key_mode.h"
#include "storage/preference_store.h"

namespace discant {

inline constexpr std::string_view kShowPartialKey = "SHOWPARTIAL";
inline constexpr std::string_view kHarmonicRowKey = "HARMONICINTERVALS";
inline constexpr std::string_view kMelodicRowKey = "MELODICINTERVALS";
inline constexpr std::string_view kAutoPlayKey = "AUTOPLAY";
inline constexpr std::string_view kKeyModeKey = "KEYMODE";
inline constexpr std::string_view kLineDrawKey = "SOLUTIONS";

struct RememberedOptions {
    bool showPartial = false;
    bool showHIntervals = false;
    bool showMIntervals = false;
    bool autoPlay = false;
    std::int16_t keyModeNumber = kModal;
    LineDraw draw = LineDraw::Model;  // the Solutions pop-up's choice
    friend bool operator==(const RememberedOptions&, const RememberedOptions&) = default;
};

// What the store holds; a key missing or holding anything but 0 or 1 (0 to 9 for the key mode,
// 0 any line or 1 a model line for the solutions) keeps its default.
RememberedOptions LoadOptions(const PreferenceStore& store);
// Writes them all and synchronises the store.
void StoreOptions(PreferenceStore& store, const RememberedOptions& options);

}  // namespace discant
