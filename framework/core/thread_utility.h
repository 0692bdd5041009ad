#pragma once
// Hands work to the engine's main thread and runs methods on worker threads.
//
// The framework's host calls SetMainThreadId once on the main thread and
// InvokeAwaitingCallbacks once per frame there. Until SetMainThreadId, no thread counts as
// the main thread, so ExecuteOnMainThread queues everything.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/task.h"
#include "framework/core/thread_utility_cancellation.h"
#include "framework/core/thread_utility_worker_thread.h"

namespace Velmora::Utility {

class ThreadUtility {
 public:
  // Identifies a callback added to AwaitingCallbacks; 0 is never handed out.
  using CallbackId = std::uint64_t;

  // Main thread only.
  static void SetMainThreadId();
  static bool IsMainThread();

  // Any thread. On the main thread the callback runs before this returns (with a warning
  // while no dispatch has happened yet: the host is not pumping the queue); on any other
  // thread it waits for the next InvokeAwaitingCallbacks. An empty callback does nothing.
  static void ExecuteOnMainThread(std::function<void()> callback);

  // Main thread, once per frame. Runs, in the order they were added, the callbacks waiting
  // when it starts; callbacks added while they run wait for the next call. A callback that
  // throws is logged and the others still run.
  static void InvokeAwaitingCallbacks();

  // The AwaitingCallbacks list, any thread. The list is an immutable snapshot published
  // through std::atomic<std::shared_ptr>, replaced by compare-and-swap until the swap wins.
  // No mutex is taken, but libstdc++ guards the shared_ptr inside the atomic with a spin bit,
  // so it is lock-free in the sense of never sleeping, not in the is_lock_free sense.
  // Add returns 0 for an empty callback.
  static CallbackId AddAwaitingCallback(std::function<void()> callback);
  // False when the callback already ran (or was taken by a dispatch) or was never added.
  static bool RemoveAwaitingCallback(CallbackId id);

  // Starts `target` on a new thread named `name` and logs its start and result. The result
  // text handed to `callback` (which runs on the worker thread; wrap it in
  // ExecuteOnMainThread for the main thread) is one of:
  //   "Success";
  //   "Aborted" - the target threw ThreadAbortedError (its token was aborted, or it gave up);
  //   "Aborted with nested exception" - the target threw an error whose nested exception
  //     (std::throw_with_nested) is a ThreadAbortedError;
  //   "Unexpected error" - any other error, logged with its type and message.
  // An empty target logs an error and neither runs nor calls back.
  static WorkerThread RunMethodInThread(std::string name, std::function<void(CancellationToken)> target,
                                        std::function<void(std::string result)> callback = {});

  // As RunMethodInThread, waiting on the worker for the returned task; a task that ends with
  // engine::TaskCanceledError gives "Async task cancelled." and logs nothing else. While an
  // engine loop runs, a task completed off the main thread hands its completion to the main
  // thread's dispatch, so the worker's wait ends there: do not block the main thread on it.
  static WorkerThread RunMethodInThreadAsync(std::string name,
                                             std::function<engine::Task<void>(CancellationToken)> target,
                                             std::function<void(std::string result)> callback = {});

  // Forgets that a dispatch happened and drops waiting callbacks, so a test starts from the
  // state of a freshly started process.
  static void ResetDispatchStateForTests();
};

}  // namespace Velmora::Utility
