/*
 * Accepts a stored number only if it is whole and in range, and keeps an in-memory store whose
 * numbers are doubles, so a written value meets that same check.
 */
#include "storage/preference_store.h"

#include <cmath>

namespace discant {

std::optional<std::int32_t> StoredWholeNumber(const PreferenceStore& store, std::string_view key,
                                              std::int32_t lowest, std::int32_t highest) {
    const StoredValue value = store.Read(key);
    if (value.kind != StoredValue::Kind::Number) return std::nullopt;
    const double n = value.number;
    // NaN fails both comparisons, so the negated test refuses it too. The range has to hold before
    // the cast below, which is undefined for a double that does not fit.
    if (!(n >= lowest && n <= highest) || std::trunc(n) != n) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

StoredValue MemoryPreferenceStore::Read(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? StoredValue{} : found->second;
}

void MemoryPreferenceStore::Write(std::string_view key, std::int32_t value) {
    Put(key, {StoredValue::Kind::Number, static_cast<double>(value)});
}

bool MemoryPreferenceStore::Synchronize() {
    ++synchronizations;
    return true;
}

void MemoryPreferenceStore::Put(std::string_view key, StoredValue value) {
    values.insert_or_assign(std::string(key), value);
}

}  // namespace discant
