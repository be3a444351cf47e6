/*
 * Loads the settings through one table pairing keys with fields, and turns text into numbers.
 * Loading reads the table, then writes it back, so an unusable stored value is replaced by its
 * default. Of the two parsers, LeadingIntValue salvages what it can and clamps, while
 * WholeNumberIn rejects the whole text at the first flaw.
 */
#include "storage/preferences.h"

#include <cmath>
#include <limits>
#include <optional>

namespace discant {

namespace {

using Limits = std::numeric_limits<std::int32_t>;

struct Setting {
    std::string_view key;
    std::int32_t PlaybackSettings::*field;
};

constexpr Setting kSettings[] = {
    {kTempoKey, &PlaybackSettings::tempo},
    {kVelocityKey, &PlaybackSettings::velocity},
    {kInstrumentKey, &PlaybackSettings::instrument},
    {kTransposeKey, &PlaybackSettings::transpose},
    {kStartupToolsKey, &PlaybackSettings::startupTools},
};

}  // namespace

PlaybackSettings LoadPreferences(PreferenceStore& store) {
    PlaybackSettings settings;
    // Only the presence of this key counts: a tempo of the wrong kind still lets the other four be
    // read.
    if (store.Read(kTempoKey).kind != StoredValue::Kind::Missing) {
        for (const Setting& s : kSettings) {
            if (const auto stored = StoredWholeNumber(store, s.key)) settings.*s.field = *stored;
        }
    }
    for (const Setting& s : kSettings) store.Write(s.key, settings.*s.field);
    store.Synchronize();
    return settings;
}

std::int32_t LeadingIntValue(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    // Gathered as a negative number, whose range reaches one further than the positive one.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 - (text[i] - '0');
        // Leaving as soon as the 32-bit range is passed also keeps the 64-bit value from
        // overflowing, however many digits follow.
        if (value < Limits::min()) return negative ? Limits::min() : Limits::max();
    }
    // Just one value gets here: "2147483648" is gathered as -2147483648, which passes the test in
    // the loop but has no positive 32-bit counterpart, so 2147483647 is returned.
    if (!negative && value < -std::int64_t{Limits::max()}) return Limits::max();
    return static_cast<std::int32_t>(negative ? value : -value);
}

std::optional<std::int32_t> WholeNumberIn(std::string_view text, std::int32_t lowest,
                                          std::int32_t highest) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view number = text.substr(first, last - first + 1);
    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    // Nine digits reach 999999999 at most, so the sum below cannot overflow. Leading zeros count
    // too: "0000000001" is refused.
    if (number.empty() || number.size() > 9) return std::nullopt;
    std::int32_t value = 0;
    for (const char digit : number) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    if (negative) value = -value;
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

}  // namespace discant
