#include "storage/remembered_options.h"

namespace discant {

namespace {

// The stored whole number when it lies in [0, most].
std::optional<std::int16_t> Small(const PreferenceStore& store, std::string_view key, int most) {
    const StoredValue value = store.Read(key);
    if (value.kind != StoredValue::Kind::Number) return std::nullopt;
    for (int n = 0; n <= most; ++n) {
        if (value.number == n) return static_cast<std::int16_t>(n);
    }
    return std::nullopt;
}

void ReadSwitch(const PreferenceStore& store, std::string_view key, bool& option) {
    if (const auto stored = Small(store, key, 1)) option = *stored != 0;
}

}  // namespace

RememberedOptions LoadOptions(const PreferenceStore& store) {
    RememberedOptions options;
    ReadSwitch(store, kShowPartialKey, options.showPartial);
    ReadSwitch(store, kHarmonicRowKey, options.showHIntervals);
    ReadSwitch(store, kMelodicRowKey, options.showMIntervals);
    ReadSwitch(store, kAutoPlayKey, options.autoPlay);
    if (const auto mode = Small(store, kKeyModeKey, kKeyModes - 1)) options.keyModeNumber = *mode;
    return options;
}

void StoreOptions(PreferenceStore& store, const RememberedOptions& options) {
    store.Write(kShowPartialKey, options.showPartial);
    store.Write(kHarmonicRowKey, options.showHIntervals);
    store.Write(kMelodicRowKey, options.showMIntervals);
    store.Write(kAutoPlayKey, options.autoPlay);
    store.Write(kKeyModeKey, options.keyModeNumber);
    store.Synchronize();
}

}  // namespace discant
