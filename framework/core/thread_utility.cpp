#include "framework/core/thread_utility.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/core/log.h"
#include "framework/core/type_name.h"

namespace Velmora::Utility {
namespace {

struct AwaitingCallback {
  ThreadUtility::CallbackId id = 0;
  std::function<void()> callback;
};
// Entries are shared between successive snapshots, so publishing a change copies pointers,
// not callbacks.
using CallbackList = std::vector<std::shared_ptr<const AwaitingCallback>>;
using Snapshot = std::shared_ptr<const CallbackList>;

// Constant-initialised, so threads started from other static initialisers see valid state.
// An empty list is published as null.
std::atomic<std::thread::id> g_mainThreadId{};
std::atomic<bool> g_wasDispatched{false};
std::atomic<Snapshot> g_awaitingCallbacks;
std::atomic<ThreadUtility::CallbackId> g_nextCallbackId{1};

// libstdc++ 12 guards atomic<shared_ptr> with a lock bit in the control-block word, and its
// load() (like a compare-exchange that fails with a weaker order than seq_cst) releases that
// bit with relaxed order, so its read of the stored pointer is not ordered before the next
// writer's store: ThreadSanitizer reports it, and a weakly ordered CPU may act on it. Every
// read here therefore goes through a seq_cst compare-exchange, whose unlock is a release.
// Swapping null for null when the list is empty changes nothing.
Snapshot LoadSnapshot() {
  Snapshot current;
  g_awaitingCallbacks.compare_exchange_strong(current, nullptr, std::memory_order_seq_cst, std::memory_order_seq_cst);
  return current;
}

// Publishes `change(current)` in place of the current list, retrying when another thread
// published first. `change` gives nullopt to leave the list as it is.
template <class Change>
bool PublishChange(Change change) {
  Snapshot current = LoadSnapshot();
  while (true) {
    std::optional<Snapshot> next = change(current);
    if (!next) return false;
    if (g_awaitingCallbacks.compare_exchange_strong(current, *next, std::memory_order_seq_cst,
                                                    std::memory_order_seq_cst)) {
      return true;
    }
  }
}

std::string ErrorTypeName(const std::exception& error) {
  std::string name = TypeName(typeid(error));
  // std::throw_with_nested wraps the thrown type; the wrapper's name only adds noise.
  constexpr std::string_view kNestedWrapper = "std::_Nested_exception<";
  if (name.starts_with(kNestedWrapper) && name.ends_with('>')) {
    name = name.substr(kNestedWrapper.size(), name.size() - kNestedWrapper.size() - 1);
  }
  return name;
}

// "Type: message", followed by " ---> Type: message" for each nested error.
std::string FullText(const std::exception_ptr& error) {
  std::string text;
  std::exception_ptr next = error;
  while (next) {
    if (!text.empty()) text += "\n ---> ";
    std::exception_ptr inner;
    try {
      std::rethrow_exception(next);
    } catch (const std::exception& failure) {
      text += ErrorTypeName(failure) + ": " + failure.what();
      if (const auto* nested = dynamic_cast<const std::nested_exception*>(&failure)) inner = nested->nested_ptr();
    } catch (const std::nested_exception& nested) {
      text += "an exception that is not a std::exception";
      inner = nested.nested_ptr();
    } catch (...) {
      text += "an exception that is not a std::exception";
    }
    next = inner;
  }
  return text;
}

bool NestsThreadAbort(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::nested_exception& nested) {
    if (!nested.nested_ptr()) return false;
    try {
      nested.rethrow_nested();
    } catch (const ThreadAbortedError&) {
      return true;
    } catch (...) {
      return false;
    }
  } catch (...) {
  }
  return false;
}

enum class TargetKind { Synchronous, Asynchronous };

// Runs the target and turns its outcome into the result text, logging the failures.
std::string RunTarget(const std::string& name, TargetKind kind, const std::function<void()>& run) {
  try {
    run();
    return "Success";
  } catch (const ThreadAbortedError&) {
    VLOG_ERROR("Thread aborted while executing " + name);
    return "Aborted";
  } catch (const engine::TaskCanceledError&) {
    if (kind == TargetKind::Asynchronous) return "Async task cancelled.";
    VLOG_ERROR_FORMAT("Exception while executing thread:\n{0}", FullText(std::current_exception()));
    return "Unexpected error";
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (NestsThreadAbort(error)) {
      VLOG_ERROR("Thread aborted with nested exception while executing " + name);
      return "Aborted with nested exception";
    }
    VLOG_ERROR_FORMAT("Exception while executing thread:\n{0}", FullText(error));
    return "Unexpected error";
  }
}

void RunOnWorker(const std::string& name, TargetKind kind, const std::function<void()>& run,
                 const std::function<void(std::string)>& callback) {
  VLOG_INFO_FORMAT("[Thread / {0}] Started", name);
  const std::string result = RunTarget(name, kind, run);
  VLOG_INFO_FORMAT("[Thread / {0}] Result: {1}", name, result);
  if (!callback) return;
  try {
    callback(result);
  } catch (...) {
    VLOG_ERROR_FORMAT("[Thread / {0}] The completion callback threw:\n{1}", name, FullText(std::current_exception()));
  }
}

void AwaitOnThisThread(const engine::Task<void>& task) {
  if (!task.valid()) throw std::logic_error("The asynchronous target returned an empty task; return a started engine::Task");
  auto completed = std::make_shared<std::promise<void>>();
  std::future<void> done = completed->get_future();
  task.OnCompleted([completed] { completed->set_value(); });
  done.wait();
  task.GetResult();
}

}  // namespace

void ThreadUtility::SetMainThreadId() { g_mainThreadId.store(std::this_thread::get_id(), std::memory_order_release); }

bool ThreadUtility::IsMainThread() {
  return std::this_thread::get_id() == g_mainThreadId.load(std::memory_order_acquire);
}

void ThreadUtility::ExecuteOnMainThread(std::function<void()> callback) {
  if (!callback) return;
  const bool onMainThread = IsMainThread();
  if (onMainThread && !g_wasDispatched.load(std::memory_order_acquire)) {
    VLOG_WARNING(
        "[ThreadUtility] The main thread dispatcher was never called: the host service must invoke "
        "ThreadUtility::InvokeAwaitingCallbacks each frame, or callbacks from other threads never run.");
  }
  if (onMainThread) {
    callback();
  } else {
    AddAwaitingCallback(std::move(callback));
  }
}

void ThreadUtility::InvokeAwaitingCallbacks() {
  g_wasDispatched.store(true, std::memory_order_release);
  Snapshot taken = g_awaitingCallbacks.exchange(nullptr, std::memory_order_seq_cst);
  if (!taken) return;
  for (const auto& waiting : *taken) {
    try {
      waiting->callback();
    } catch (...) {
      VLOG_ERROR_FORMAT("[ThreadUtility] A callback waiting for the main thread threw; the others still run:\n{0}",
                        FullText(std::current_exception()));
    }
  }
}

ThreadUtility::CallbackId ThreadUtility::AddAwaitingCallback(std::function<void()> callback) {
  if (!callback) return 0;
  const CallbackId id = g_nextCallbackId.fetch_add(1, std::memory_order_relaxed);
  auto entry = std::make_shared<const AwaitingCallback>(AwaitingCallback{id, std::move(callback)});
  PublishChange([&entry](const Snapshot& current) -> std::optional<Snapshot> {
    auto next = current ? std::make_shared<CallbackList>(*current) : std::make_shared<CallbackList>();
    next->push_back(entry);
    return next;
  });
  return id;
}

bool ThreadUtility::RemoveAwaitingCallback(CallbackId id) {
  if (id == 0) return false;
  return PublishChange([id](const Snapshot& current) -> std::optional<Snapshot> {
    if (!current) return std::nullopt;
    auto found = std::find_if(current->begin(), current->end(), [id](const auto& entry) { return entry->id == id; });
    if (found == current->end()) return std::nullopt;
    if (current->size() == 1) return Snapshot();
    auto next = std::make_shared<CallbackList>();
    next->reserve(current->size() - 1);
    for (auto it = current->begin(); it != current->end(); ++it) {
      if (it != found) next->push_back(*it);
    }
    return next;
  });
}

WorkerThread ThreadUtility::RunMethodInThread(std::string name, std::function<void(CancellationToken)> target,
                                              std::function<void(std::string result)> callback) {
  std::string threadName = name;
  return WorkerThread::Start(std::move(threadName), [name = std::move(name), target = std::move(target),
                                                     callback = std::move(callback)](CancellationToken token) {
    if (!target) {
      VLOG_ERROR("Target method passed to the thread is null");
      return;
    }
    RunOnWorker(name, TargetKind::Synchronous, [&] { target(token); }, callback);
  });
}

WorkerThread ThreadUtility::RunMethodInThreadAsync(std::string name,
                                                   std::function<engine::Task<void>(CancellationToken)> target,
                                                   std::function<void(std::string result)> callback) {
  std::string threadName = name;
  return WorkerThread::Start(std::move(threadName), [name = std::move(name), target = std::move(target),
                                                     callback = std::move(callback)](CancellationToken token) {
    if (!target) {
      VLOG_ERROR("Target method passed to the thread is null");
      return;
    }
    RunOnWorker(name, TargetKind::Asynchronous, [&] { AwaitOnThisThread(target(token)); }, callback);
  });
}

void ThreadUtility::ResetDispatchStateForTests() {
  g_awaitingCallbacks.exchange(nullptr, std::memory_order_seq_cst);
  g_wasDispatched.store(false, std::memory_order_release);
}

}  // namespace Velmora::Utility
