/*
 * Moves the remembered options between their struct and a preference store, the switches through
 * one table and the key mode and line choice by themselves. Loading writes nothing back, so a
 * refused value stays in the store until StoreOptions overwrites it.
 */
#include "storage/remembered_options.h"

namespace discant {

namespace {

// The options that are switches: stored as 0 or 1.
struct Switch {
    std::string_view key;
    bool RememberedOptions::*field;
};

constexpr Switch kSwitches[] = {
    {kShowPartialKey, &RememberedOptions::showPartial},
    {kHarmonicRowKey, &RememberedOptions::showHIntervals},
    {kMelodicRowKey, &RememberedOptions::showMIntervals},
    {kAutoPlayKey, &RememberedOptions::autoPlay},
};

}  // namespace

RememberedOptions LoadOptions(const PreferenceStore& store) {
    RememberedOptions options;
    for (const Switch& s : kSwitches) {
        if (const auto stored = StoredWholeNumber(store, s.key, 0, 1)) options.*s.field = *stored;
    }
    // The bound is checked before narrowing to 16 bits, so a large stored number cannot wrap round
    // into a valid mode.
    if (const auto mode = StoredWholeNumber(store, kKeyModeKey, 0, kKeyModes - 1))
        options.keyModeNumber = static_cast<std::int16_t>(*mode);
    // Limited to 0 and 1 before the cast to the enum.
    if (const auto draw = StoredWholeNumber(store, kLineDrawKey, 0, 1))
        options.draw = static_cast<LineDraw>(*draw);
    return options;
}

void StoreOptions(PreferenceStore& store, const RememberedOptions& options) {
    for (const Switch& s : kSwitches) store.Write(s.key, options.*s.field);
    store.Write(kKeyModeKey, options.keyModeNumber);
    store.Write(kLineDrawKey, static_cast<int>(options.draw));
    store.Synchronize();
}

}  // namespace discant
