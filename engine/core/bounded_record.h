#pragma once
// A record of the last `capacity` entries, oldest first, for things noted for the life of the
// process (the calls a stand-in saw, for tests and bots to read): an unbounded list would grow
// without end. Older entries are overwritten in place and counted as dropped. Capacity 0 keeps
// nothing.
// Not synchronised: the owner guards it as it guards the rest of its state.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class BoundedRecord {
 public:
  static constexpr std::size_t kDefaultCapacity = 512;

  explicit BoundedRecord(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  void Add(T entry) {
    if (capacity_ == 0) {
      ++dropped_;
      return;
    }
    if (entries_.size() < capacity_) {
      entries_.push_back(std::move(entry));
      return;
    }
    entries_[next_] = std::move(entry);
    next_ = (next_ + 1) % capacity_;
    ++dropped_;
  }

  // Oldest first.
  std::vector<T> Entries() const {
    std::vector<T> out;
    out.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) out.push_back(entries_[(next_ + i) % entries_.size()]);
    return out;
  }

  std::size_t size() const { return entries_.size(); }
  std::size_t capacity() const { return capacity_; }
  // Entries added but no longer kept, since the last Clear.
  std::size_t dropped() const { return dropped_; }

  // Keeps the newest entries that fit.
  void SetCapacity(std::size_t capacity) {
    std::vector<T> kept = Entries();
    if (kept.size() > capacity) {
      dropped_ += kept.size() - capacity;
      kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(capacity));
    }
    entries_ = std::move(kept);
    next_ = 0;
    capacity_ = capacity;
  }

  void Clear() {
    entries_.clear();
    next_ = 0;
    dropped_ = 0;
  }

 private:
  std::vector<T> entries_;
  std::size_t next_ = 0;  // the oldest entry once full
  std::size_t capacity_ = kDefaultCapacity;
  std::size_t dropped_ = 0;
};

}  // namespace engine
