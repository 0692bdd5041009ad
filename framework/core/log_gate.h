#pragma once
// What the facade checks inline before anything else, so a dropped entry costs about a
// function call: the severities some output of the process's logger lets through, and a
// generation that moves whenever that logger's configuration (or category generation) changes.
// Until the process's logger exists every severity passes, so the first call goes on to make it.
#include <atomic>
#include <cstdint>

#include "framework/core/severity.h"

namespace Velmora::FilteredLogger {

struct LogGate {
  inline static std::atomic<int> passingSeverities{-1};
  inline static std::atomic<std::uint32_t> generation{1};

  static bool Passes(Severity severity) {
    return FilteredLogger::Passes(passingSeverities.load(std::memory_order_relaxed), severity);
  }
};

// One per VLOG_* call site: the severities its entries were turned away for (by category
// rules or filters), at one priority, valid while the generation stays the same.
class CallSiteCache {
 public:
  bool Refused(Severity severity, std::uint32_t priority) const {
    const std::uint64_t state = state_.load(std::memory_order_relaxed);
    return (state >> 32) == LogGate::generation.load(std::memory_order_relaxed) &&
           ((state >> 16) & 0xFFFFu) == priority && (state & static_cast<std::uint64_t>(severity) & 0xFFFFu) != 0;
  }

  // `generation` is the one read before the entry was judged, so a change meanwhile
  // leaves nothing stale behind. Priorities beyond 16 bits are simply not remembered.
  void RememberRefusal(std::uint32_t generation, Severity severity, std::uint32_t priority) {
    if (priority > 0xFFFFu) return;
    const std::uint64_t key = (static_cast<std::uint64_t>(generation) << 32) | (static_cast<std::uint64_t>(priority) << 16);
    const std::uint64_t old = state_.load(std::memory_order_relaxed);
    const std::uint64_t kept = (old & ~std::uint64_t{0xFFFF}) == key ? (old & 0xFFFFu) : 0;
    state_.store(key | kept | (static_cast<std::uint64_t>(severity) & 0xFFFFu), std::memory_order_relaxed);
  }

 private:
  std::atomic<std::uint64_t> state_{0};  // generation << 32 | priority << 16 | refused severities
};

}  // namespace Velmora::FilteredLogger
