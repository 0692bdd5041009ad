#pragma once
// Reused working lists for code that may run inside itself (a destruction whose OnDestroy
// destroys something else): each level borrows a list of its own, empty, and hands it back
// with its storage kept, so the walk allocates only while its deepest use is still growing.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class ScratchLists {
 public:
  class Lease {
   public:
    explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Take()) {}
    ~Lease() {
      list_.clear();
      --owner_.depth_;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() const { return list_; }
    std::vector<T>* operator->() const { return &list_; }

   private:
    ScratchLists& owner_;
    std::vector<T>& list_;
  };

  Lease Borrow() { return Lease(*this); }

 private:
  // A deque: growing it leaves the lists already lent where they are.
  std::vector<T>& Take() {
    if (depth_ == lists_.size()) lists_.emplace_back();
    return lists_[depth_++];
  }

  std::deque<std::vector<T>> lists_;
  std::size_t depth_ = 0;
};

}  // namespace engine
