#include "storage/preference_store.h"

namespace discant {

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
