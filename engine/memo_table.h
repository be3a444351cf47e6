#pragma once

// The memo of a counting pass: an open-addressing hash table that only grows. A key has a
// `Hash()`, and no stored key equals `Key{}`, which marks an empty slot.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace discant {

inline std::size_t MixBits(std::uint64_t bits) {
    bits ^= bits >> 29;
    bits *= 0xbf58476d1ce4e5b9ull;
    bits ^= bits >> 32;
    return static_cast<std::size_t>(bits);
}

template <typename Key, typename Value>
class MemoTable {
  public:
    // The value stored for `key`, or none; valid until the next Store.
    const Value* Find(const Key& key) const {
        if (slots_.empty()) return nullptr;
        const Slot& slot = slots_[SlotOf(key)];
        return slot.key == key ? &slot.value : nullptr;
    }

    void Store(const Key& key, const Value& value) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        Slot& slot = slots_[SlotOf(key)];
        if (slot.key == Key{}) ++used_;
        slot = {key, value};
    }

  private:
    static constexpr std::size_t kFirstSize = 512;  // a power of two
    struct Slot {
        Key key{};
        Value value{};
    };

    // Where `key` is, or the empty slot where it goes.
    std::size_t SlotOf(const Key& key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = key.Hash() & mask;
        while (!(slots_[i].key == Key{}) && !(slots_[i].key == key)) i = (i + 1) & mask;
        return i;
    }

    void Grow() {
        std::vector<Slot> old(slots_.empty() ? kFirstSize : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old)
            if (!(slot.key == Key{})) slots_[SlotOf(slot.key)] = slot;
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace discant
