/*
 * Queues callbacks under a mutex and runs them later, on the thread that calls Drain. Posted work
 * runs first, then the due timers by time. Each new dispatcher becomes the current one and
 * remembers its predecessor, which returns when it is destroyed while still current.
 */
#include "engine/core/main_thread_dispatcher.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/debug.h"

namespace engine {
namespace {
MainThreadDispatcher* g_current = nullptr;

// Stops an exception at the callback that threw it, so the rest of the batch, already taken off
// the queue, still runs.
void RunGuarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    Debug::LogError(std::string("Main-thread callback failed: ") + error.what());
  } catch (...) {
    Debug::LogError("Main-thread callback failed with a non-standard exception");
  }
}
}  // namespace

MainThreadDispatcher::MainThreadDispatcher() : mainThread_(std::this_thread::get_id()), previous_(g_current) {
  g_current = this;
}

MainThreadDispatcher::~MainThreadDispatcher() {
  if (g_current == this) g_current = previous_;
}

MainThreadDispatcher* MainThreadDispatcher::Current() { return g_current; }

void MainThreadDispatcher::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

void MainThreadDispatcher::PostAtRealtime(double realtimeSeconds, std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  timers_.push_back(Timer{realtimeSeconds, timerOrder_++, std::move(work)});
}

void MainThreadDispatcher::Drain(double nowRealtime) {
  std::vector<std::function<void()>> batch;
  std::vector<Timer> due;
  {
    // Held only while the lists are taken: a callback may post again, and this non-recursive mutex
    // would then deadlock.
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
    // Waiting timers go to the front: at 5.0, times 3, 7, 5 become 7 | 3, 5.
    auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                       [&](const Timer& timer) { return timer.at > nowRealtime; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
    timers_.erase(split, timers_.end());
  }
  for (auto& work : batch) RunGuarded(work);
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  for (auto& timer : due) RunGuarded(timer.work);
}

std::size_t MainThreadDispatcher::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + timers_.size();
}

}  // namespace engine
