#pragma once

// The memo of a counting pass: an open-addressing hash table that only grows. A key has a
// `Hash()`, and no stored key equals `Key{}`, which marks an empty slot.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace discant {

inline std::size_t MixBits(std::uint64_t bits) {
    bits ^= bits >> 29;
    bits *= 0xbf58476d1ce4e5b9ull;
    bits ^= bits >> 32;
    return static_cast<std::size_t>(bits);
}

// The slot storage of the tables a thread has finished with, for its next tables to reuse. A
// solve builds fresh tables, and fresh pages cost a kernel fault and zeroing each, more than the
// search that fills them; kept pages are warm. What a thread keeps is bounded: a huge search
// returns its memory.
template <typename Slot>
class KeptSlots {
  public:
    // Storage of `size` empty slots.
    static std::vector<Slot> Take(std::size_t size) {
        std::vector<Slot> slots;
        if (Shelf* shelf = Own()) {
            // The smallest kept storage that holds `size`: the larger stay for larger tables.
            auto best = shelf->kept.end();
            for (auto it = shelf->kept.begin(); it != shelf->kept.end(); ++it)
                if (it->capacity() >= size &&
                    (best == shelf->kept.end() || it->capacity() < best->capacity()))
                    best = it;
            if (best != shelf->kept.end()) {
                slots = std::move(*best);
                shelf->bytes -= Bytes(slots);
                shelf->kept.erase(best);
            }
        }
        slots.assign(size, Slot{});
        return slots;
    }

    static void Give(std::vector<Slot>&& slots) {
        Shelf* shelf = Own();
        if (shelf == nullptr || slots.capacity() == 0 || shelf->kept.size() >= kMostKept ||
            shelf->bytes + Bytes(slots) > kMostBytes)
            return;
        shelf->bytes += Bytes(slots);
        shelf->kept.push_back(std::move(slots));
    }

  private:
    static constexpr std::size_t kMostKept = 32;
    static constexpr std::size_t kMostBytes = std::size_t{16} << 20;
    struct Shelf {
        std::vector<std::vector<Slot>> kept;
        std::size_t bytes = 0;
        ~Shelf() { Gone() = true; }
    };
    static std::size_t Bytes(const std::vector<Slot>& slots) {
        return slots.capacity() * sizeof(Slot);
    }
    static bool& Gone() {
        thread_local bool gone = false;  // trivially destroyed: readable while the thread ends
        return gone;
    }
    // None once the thread's shelf is destroyed, for a table that outlives it.
    static Shelf* Own() {
        if (Gone()) return nullptr;
        thread_local Shelf shelf;
        return &shelf;
    }
};

template <typename Key, typename Value>
class MemoTable {
  public:
    MemoTable() = default;
    MemoTable(MemoTable&& other)
        : slots_(std::move(other.slots_)), used_(std::exchange(other.used_, 0)) {}
    MemoTable& operator=(MemoTable&& other) {
        if (this != &other) {
            KeptSlots<Slot>::Give(std::move(slots_));
            slots_ = std::move(other.slots_);
            used_ = std::exchange(other.used_, 0);
        }
        return *this;
    }
    ~MemoTable() { KeptSlots<Slot>::Give(std::move(slots_)); }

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
        std::vector<Slot> old =
            KeptSlots<Slot>::Take(slots_.empty() ? kFirstSize : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old)
            if (!(slot.key == Key{})) slots_[SlotOf(slot.key)] = slot;
        KeptSlots<Slot>::Give(std::move(old));
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace discant
