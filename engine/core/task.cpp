/*
 * Holds the parts of tasks that need the main thread dispatcher or a coroutine body: releasing the
 * waiters of abandoned tasks, timed delays and waiting for a list.
 */
#include "engine/core/task.h"

#include <stdexcept>

#include "engine/core/time.h"

namespace engine {

namespace task_detail {

void ReleasedWaiters::Release(std::vector<Continuation> waiting) {
  if (waiting.empty()) return;
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Current();
  if (dispatcher == nullptr || dispatcher->IsMainThread()) {
    ReleasedWaiters(std::move(waiting)).DestroyNow();
    return;
  }
  // Shared because ReleasedWaiters cannot be copied, while the posted callback may have to be.
  auto released = std::make_shared<ReleasedWaiters>(std::move(waiting));
  dispatcher->Post([released] { released->DestroyNow(); });
}

}  // namespace task_detail

Task<void> Delay(int milliseconds) {
  TaskCompletionSource<void> source;
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Current();
  if (dispatcher == nullptr) {
    source.SetException(std::make_exception_ptr(
        std::logic_error("Delay: no engine loop is running; real-time delays complete in its dispatch phase")));
    return source.task();
  }
  if (milliseconds <= 0) {
    source.SetResult();
    return source.task();
  }
  const double at = Time::realtimeSinceStartupAsDouble() + milliseconds / 1000.0;
  // The callback's copy of source keeps the producer alive; without it the task would be abandoned
  // on return. 1500 ms gives 1.5 s.
  dispatcher->PostAtRealtime(at, [source]() mutable { source.TrySetResult(); });
  return source.task();
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& task : tasks) {
    try {
      // Awaited in turn; a failure is kept, so the remaining tasks are still waited for.
      co_await task;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace engine
