#pragma once
// Hands work from any thread to the engine's main thread. Posted work runs in the frame's
// dispatch phase, in posting order; work posted while a dispatch runs waits for the next one.
// Timers (Post after a real-time delay) fire in the first dispatch at or after their moment.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  MainThreadDispatcher();
  ~MainThreadDispatcher();
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  // The dispatcher of the running engine loop, or null outside one.
  static MainThreadDispatcher* Current();

  void Post(std::function<void()> work);
  // Main thread only; realtimeSeconds is Time.realtimeSinceStartup at which to run.
  void PostAtRealtime(double realtimeSeconds, std::function<void()> work);

  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
  void SetMainThreadToCurrent() { mainThread_ = std::this_thread::get_id(); }

  // Runs what was posted before the call, and the timers due at nowRealtime.
  void Drain(double nowRealtime);
  std::size_t PendingCount() const;

 private:
  struct Timer {
    double at = 0.0;
    std::uint64_t order = 0;
    std::function<void()> work;
  };

  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<Timer> timers_;
  std::uint64_t timerOrder_ = 0;
  std::thread::id mainThread_;
  MainThreadDispatcher* previous_ = nullptr;
};

}  // namespace engine
