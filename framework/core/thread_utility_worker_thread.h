#pragma once
// The handle of a thread started by ThreadUtility::RunMethodInThread(Async). It owns the
// thread like std::thread does, except that destroying or move-assigning over a running
// handle waits for the thread to end instead of terminating the process. Keep the handle for
// as long as the work may run; dropping it blocks until the work is done.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/core/thread_utility_cancellation.h"

namespace Velmora::Utility {

class [[nodiscard]] WorkerThread {
 public:
  WorkerThread() = default;
  WorkerThread(WorkerThread&&) noexcept = default;
  WorkerThread& operator=(WorkerThread&& other) noexcept;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread();

  const std::string& name() const { return name_; }
  bool joinable() const { return thread_.joinable(); }
  // True from Start until the body has returned.
  bool IsAlive() const { return state_ && !state_->finished.load(std::memory_order_acquire); }

  // Signals the token the body received; the body decides when to stop.
  void Abort();
  // Waits for the thread to end. Must not be called from the worker itself.
  void Join();

 private:
  friend class ThreadUtility;

  // Starts `body` on a new thread named `name` (the system keeps the first 15 bytes). The
  // body must not let an exception escape: as with std::thread, that ends the process.
  static WorkerThread Start(std::string name, std::function<void(CancellationToken)> body);

  struct State {
    std::atomic<bool> abortRequested{false};
    std::atomic<bool> finished{false};
  };

  std::string name_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace Velmora::Utility
