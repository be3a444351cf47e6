#pragma once

// The per-user store the settings outlive the program in: named 32-bit numbers. The Qt
// implementation keeps them with QSettings (qt/qt_preference_store.h); tests and a program run
// without a store keep them in memory.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace discant {

// What a key holds. A stored number need not fit 32 bits, nor be whole; a value of another kind
// (a text that is not a number, a list) is told apart from a missing one.
struct StoredValue {
    enum class Kind { Missing, Number, OtherKind };
    Kind kind = Kind::Missing;
    double number = 0;  // when kind is Number

    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;
    virtual StoredValue Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, std::int32_t value) = 0;
    // Makes what was written last; false when the store could not be written.
    virtual bool Synchronize() = 0;
};

// The one way a stored number is checked: a whole number within 32 bits and within [lowest,
// highest]; none for a missing key, another kind, 72.5 or 2^40.
std::optional<std::int32_t> StoredWholeNumber(const PreferenceStore& store, std::string_view key,
                                              std::int32_t lowest = INT32_MIN,
                                              std::int32_t highest = INT32_MAX);

// A store that lasts as long as the object: for tests, and for a program given no store.
class MemoryPreferenceStore final : public PreferenceStore {
  public:
    StoredValue Read(std::string_view key) const override;
    void Write(std::string_view key, std::int32_t value) override;
    bool Synchronize() override;

    // What a test puts in the store, values of the wrong kind included.
    void Put(std::string_view key, StoredValue value);

    std::map<std::string, StoredValue, std::less<>> values;
    int synchronizations = 0;
};

}  // namespace discant
