/*
 * Runs LoadPreferences against in-memory stores and compares both the settings it returns and the
 * values it leaves behind. Returned settings and stored values are copied into the same
 * five-number struct, so one expectation checks the two. Each load gets a fresh store, because the
 * synchronizations are counted per store. LeadingIntValue is tested apart from this, with a table
 * of texts.
 */
#include "storage/preferences.h"

#include <gtest/gtest.h>

#include <climits>

namespace discant {
namespace {

using Kind = StoredValue::Kind;

StoredValue Number(double n) {
    return {Kind::Number, n};
}
// The number is 0, so a loader that ignored the kind would yield 0 instead of the default.
const StoredValue kText{Kind::OtherKind, 0};

// Expectations fill this by position: {72, 80, 51, 0, 0} is tempo 72, velocity 80, instrument 51.
// All fields share one type, so reordering them would change the expectations without a compiler
// error.
struct Stored {
    std::int32_t tempo, velocity, instrument, transpose, startupTools;
    friend bool operator==(const Stored&, const Stored&) = default;
};
Stored Of(const PlaybackSettings& s) {
    return {s.tempo, s.velocity, s.instrument, s.transpose, s.startupTools};
}
Stored InStore(const MemoryPreferenceStore& store) {
    auto number = [&store](std::string_view key) {
        const StoredValue value = store.Read(key);
        EXPECT_EQ(value.kind, Kind::Number) << key;
        return static_cast<std::int32_t>(value.number);
    };
    return {number(kTempoKey), number(kVelocityKey), number(kInstrumentKey), number(kTransposeKey),
            number(kStartupToolsKey)};
}
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which would
// otherwise show raw bytes.
void PrintTo(const Stored& s, std::ostream* out) {
    *out << s.tempo << ' ' << s.velocity << ' ' << s.instrument << ' ' << s.transpose << ' '
         << s.startupTools;
}

TEST(LoadPreferences, AFirstStartStoresTheDefaults) {
    MemoryPreferenceStore store;
    EXPECT_EQ(Of(LoadPreferences(store)), (Stored{72, 80, 51, 0, 0}));
    EXPECT_EQ(InStore(store), (Stored{72, 80, 51, 0, 0}));
    EXPECT_EQ(store.values.size(), 5u) << "nothing else is stored";
    EXPECT_EQ(store.synchronizations, 1);
}

// What start-up reads from a store, and what it leaves in it.
TEST(LoadPreferences, AMissingTempoResetsAllAndAWrongValueFallsBackAlone) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string_view, StoredValue>> store;
        Stored settings;
    };
    // A number must be whole and fit 32 bits: 2.0 is kept, 72.5 is not, and 4294967296 (2^32) and
    // -2147483649 (INT_MIN - 1) fall back to the defaults.
    const Case cases[] = {
        {"all five kept",
         {{kTempoKey, Number(100)},
          {kVelocityKey, Number(90)},
          {kInstrumentKey, Number(13)},
          {kTransposeKey, Number(1)},
          {kStartupToolsKey, Number(1)}},
         {100, 90, 13, 1, 1}},
        {"velocity of text",
         {{kTempoKey, Number(100)}, {kVelocityKey, kText}, {kInstrumentKey, Number(13)}},
         {100, 80, 13, 0, 0}},
        {"no tempo: every default",
         {{kVelocityKey, Number(100)}, {kInstrumentKey, Number(13)}, {kTransposeKey, Number(1)}},
         {72, 80, 51, 0, 0}},
        {"tempo of text still counts as stored",
         {{kTempoKey, kText}, {kVelocityKey, Number(100)}},
         {72, 100, 51, 0, 0}},
        {"not whole, beyond 32 bits",
         {{kTempoKey, Number(72.5)},
          {kVelocityKey, Number(4294967296.0)},
          {kInstrumentKey, Number(-2147483649.0)},
          {kTransposeKey, Number(2.0)}},
         {72, 80, 51, 2, 0}},
        {"no range check",
         {{kTempoKey, Number(0)},
          {kVelocityKey, Number(-5)},
          {kInstrumentKey, Number(INT_MAX)},
          {kTransposeKey, Number(INT_MIN)},
          {kStartupToolsKey, Number(7)}},
         {0, -5, INT_MAX, INT_MIN, 7}},
    };
    for (const Case& k : cases) {
        MemoryPreferenceStore store;
        for (const auto& [key, value] : k.store) store.Put(key, value);
        EXPECT_EQ(Of(LoadPreferences(store)), k.settings) << k.name;
        EXPECT_EQ(InStore(store), k.settings) << k.name << ": all five written back";
        EXPECT_EQ(store.synchronizations, 1) << k.name;
    }
}

// Spaces are skipped in front, a tab is not. One sign may stand directly before the digits, and a
// value beyond 32 bits stops at the limit: 2147483648 gives INT_MAX.
TEST(LeadingIntValue, ReadsTheLeadingDecimalInteger) {
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"96", 96},
        {"96 bpm", 96},
        {"96abc", 96},
        {"abc", 0},
        {"", 0},
        {"   42", 42},
        {"\t42", 0},
        {"-7", -7},
        {"+8", 8},
        {"- 5", 0},
        {"--5", 0},
        {"4 2", 4},
        {"12.9", 12},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(LeadingIntValue(text), value) << text;
}

}  // namespace
}  // namespace discant
