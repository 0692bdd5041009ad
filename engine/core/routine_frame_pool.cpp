#include "engine/core/routine_frame_pool.h"

#include <array>
#include <new>

namespace engine::routine_frame_pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Size classes of 64 bytes up to 4 kB; a larger frame (a routine with big locals) is rare.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kGranule;

struct FreeBlock {
  FreeBlock* next = nullptr;
};

// Trivially destructible, so a frame released while the thread ends (a scene held by a static)
// still finds it readable and, once closed, goes straight back to the heap.
struct Lists {
  std::array<FreeBlock*, kClasses> heads{};
  std::size_t kept = 0;
  bool closed = false;
};
thread_local Lists t_lists;

struct Drain {
  bool armed = false;
  ~Drain() {
    for (FreeBlock*& head : t_lists.heads) {
      while (head != nullptr) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
    t_lists.kept = 0;
    t_lists.closed = true;
  }
};
thread_local Drain t_drain;

bool Pooled(std::size_t bytes) { return kPooled && bytes != 0 && bytes <= kLargest && !t_lists.closed; }
std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Allocate(std::size_t bytes) {
  if (!Pooled(bytes)) return ::operator new(bytes);
  const std::size_t sizeClass = ClassOf(bytes);
  FreeBlock*& head = t_lists.heads[sizeClass];
  if (head == nullptr) {
    t_drain.armed = true;
    return ::operator new((sizeClass + 1) * kGranule);
  }
  FreeBlock* block = head;
  head = block->next;
  --t_lists.kept;
  return block;
}

void Release(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (!Pooled(bytes)) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = t_lists.heads[ClassOf(bytes)];
  head = ::new (block) FreeBlock{head};
  ++t_lists.kept;
}

std::size_t keptBlocks() { return t_lists.kept; }

}  // namespace engine::routine_frame_pool
