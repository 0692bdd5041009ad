#pragma once
// Which touching collider pairs were seen in a step, by their two ids, and where each sits in
// the step's list of pairs. Open addressing in storage that is kept from step to step, so a
// step in steady state allocates nothing (physics sources only).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

class ContactPairTable {
 public:
  struct Key {
    std::uint64_t a = 0;  // the smaller collider id
    std::uint64_t b = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };

  // Empties the table, with room for at least `expected` pairs without growing.
  void Reset(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    if (slots_.size() < capacity) slots_.resize(capacity);
    for (Slot& slot : slots_) slot.used = false;
    count_ = 0;
  }

  // The index stored for key, or `index` stored now; the flag tells which.
  std::pair<std::size_t, bool> TryEmplace(const Key& key, std::size_t index) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = slots_[Find(key)];
    if (slot.used) return {slot.index, false};
    slot = Slot{key, index, true};
    ++count_;
    return {index, true};
  }

  bool Contains(const Key& key) const {
    if (slots_.empty()) return false;
    return slots_[Find(key)].used;
  }

 private:
  struct Slot {
    Key key;
    std::size_t index = 0;
    bool used = false;
  };

  static std::size_t Hash(const Key& key) {
    std::uint64_t h = key.a * 0x9E3779B97F4A7C15ull ^ (key.b + 0xBF58476D1CE4E5B9ull + (key.a << 6) + (key.a >> 2));
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
  }

  // The slot holding key, or the empty slot where it belongs; the table is never full.
  std::size_t Find(const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used || slot.key == key) return i;
    }
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 16 : old.size() * 2);
    count_ = 0;
    for (const Slot& slot : old) {
      if (slot.used) TryEmplace(slot.key, slot.index);
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace engine::detail
