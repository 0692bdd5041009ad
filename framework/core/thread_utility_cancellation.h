#pragma once
// Threads cannot be aborted from outside in C++, so aborting a worker is cooperative: the
// worker's target receives a CancellationToken and checks it at points where stopping is safe;
// ThrowIfAbortRequested raises ThreadAbortedError, which the worker runner reports as
// "Aborted". A target may also raise ThreadAbortedError itself (or nest it with
// std::throw_with_nested inside another error) to report an abort of its own.
#include <atomic>
#include <memory>
#include <stdexcept>

namespace Velmora::Utility {

class ThreadAbortedError : public std::runtime_error {
 public:
  ThreadAbortedError() : std::runtime_error("Thread was being aborted.") {}
};

class CancellationToken {
 public:
  // A token that is never signalled.
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}

  bool IsAbortRequested() const { return flag_ && flag_->load(std::memory_order_acquire); }
  void ThrowIfAbortRequested() const {
    if (IsAbortRequested()) throw ThreadAbortedError();
  }

 private:
  std::shared_ptr<const std::atomic<bool>> flag_;
};

}  // namespace Velmora::Utility
