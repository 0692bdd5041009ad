#pragma once
// Counts the heap allocations a thread makes while it says it is watching, by replacing the
// global operator new of the program. Replacements cannot be inline: include this header in
// exactly one source file of a test program, and only in a program whose every test accepts
// the counting allocator (the storage still comes from malloc).
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace testsupport {

inline thread_local bool t_watching = false;
inline std::atomic<int> g_watchedAllocations{0};

}  // namespace testsupport

void* operator new(std::size_t size) {
  if (testsupport::t_watching) testsupport::g_watchedAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}
// The standard library's nothrow form (std::stable_sort's buffer) must come from the same heap.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (testsupport::t_watching) testsupport::g_watchedAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size != 0 ? size : 1);
}
// Not inlined, so the compiler does not pair a new expression with the free inside.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
