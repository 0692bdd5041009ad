#pragma once
// Task<T>: the coroutine type of asynchronous work (views, downloads, server exchanges).
// A task starts at once and runs to its first suspension before the call returns. When it
// completes, whoever awaits it continues: at once when it completes on the main thread, or
// in the next dispatch of the main thread when it completes on another thread. An exception
// inside the task is carried to whoever awaits it (or reads GetResult). A Task is a shared
// handle: copies name the same work; dropping every copy does not cancel it.
//
// A task whose producer is gone unfinished (every copy of its TaskCompletionSource dropped,
// or its coroutine frame destroyed before it returned) can never complete. It stays
// uncompleted, and whoever awaits it is released instead of kept forever: a waiting coroutine
// frame is destroyed without being resumed (so the destruction runs on through whoever awaits
// that coroutine), and an OnCompleted callback is dropped unrun.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/main_thread_dispatcher.h"

namespace engine {

class TaskCanceledError : public std::runtime_error {
 public:
  TaskCanceledError() : std::runtime_error("A task was canceled.") {}
};

namespace task_detail {

// Whoever waits for a task: a suspended coroutine (resumed on completion, destroyed when the
// task is abandoned) or a callback (run on completion, dropped when abandoned).
struct Continuation {
  std::coroutine_handle<> frame;
  std::function<void()> callback;

  void operator()() const {
    if (frame) {
      frame.resume();
    } else {
      callback();
    }
  }
};

// Frames of a task that can no longer complete; destroying this destroys them, in the order
// they began to wait.
class ReleasedWaiters {
 public:
  explicit ReleasedWaiters(std::vector<Continuation> waiting) : waiting_(std::move(waiting)) {}
  ReleasedWaiters(const ReleasedWaiters&) = delete;
  ReleasedWaiters& operator=(const ReleasedWaiters&) = delete;
  ~ReleasedWaiters() { DestroyNow(); }

  void DestroyNow() {
    // A frame's locals may release further tasks (and so reach this again): take the list first.
    std::vector<Continuation> waiting = std::move(waiting_);
    waiting_.clear();
    for (Continuation& continuation : waiting) {
      if (continuation.frame) std::exchange(continuation.frame, {}).destroy();
      continuation.callback = nullptr;
    }
  }

  // On the main thread (or with no engine loop running) at once; from another thread in the
  // main thread's dispatch, since the frames belong to main-thread code. Frames of a post that
  // never runs are destroyed with it.
  static void Release(std::vector<Continuation> waiting);

 private:
  std::vector<Continuation> waiting_;
};

// Completion state shared by the task, its coroutine and its awaiters.
template <class T>
struct State {
  std::mutex mutex;
  bool done = false;
  // The producer is gone unfinished: nothing will complete this state any more.
  bool abandoned = false;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::exception_ptr error;
  bool canceled = false;
  std::vector<Continuation> continuations;

  bool IsDone() {
    std::lock_guard lock(mutex);
    return done;
  }

  // Returns false when already completed (TrySet semantics).
  template <class Setter>
  bool Complete(Setter setter) {
    bool settled = false;
    auto ready = Settle(setter, &settled);
    RunContinuations(std::move(ready));
    return settled;
  }

  // Records the outcome and hands back the continuations to run once the lock is free.
  template <class Setter>
  std::vector<Continuation> Settle(Setter setter, bool* settled = nullptr) {
    std::vector<Continuation> ready;
    std::lock_guard lock(mutex);
    if (done) return ready;
    setter(*this);
    done = true;
    ready.swap(continuations);
    if (settled != nullptr) *settled = true;
    return ready;
  }

  // Called with the lock free. On the main thread (or with no engine loop running) the
  // continuations run now; from another thread they go to the main thread.
  static void RunContinuations(std::vector<Continuation> ready) {
    if (ready.empty()) return;
    MainThreadDispatcher* dispatcher = MainThreadDispatcher::Current();
    if (dispatcher == nullptr || dispatcher->IsMainThread()) {
      for (auto& continuation : ready) continuation();
    } else {
      for (auto& continuation : ready) dispatcher->Post([continuation = std::move(continuation)] { continuation(); });
    }
  }

  // The producer is gone. Completed states are left as they are.
  void Abandon() {
    std::vector<Continuation> waiting;
    {
      std::lock_guard lock(mutex);
      if (done || abandoned) return;
      abandoned = true;
      waiting.swap(continuations);
    }
    ReleasedWaiters::Release(std::move(waiting));
  }

  // A waiter that comes after the state was abandoned is released at once: the caller must
  // hold the state and must not touch the waiting frame after this returns.
  void OnDone(Continuation continuation) {
    bool release = false;
    {
      std::lock_guard lock(mutex);
      if (!done) {
        if (!abandoned) {
          continuations.push_back(std::move(continuation));
          return;
        }
        release = true;
      }
    }
    if (release) {
      std::vector<Continuation> late;
      late.push_back(std::move(continuation));
      ReleasedWaiters::Release(std::move(late));
      return;
    }
    continuation();
  }
};

}  // namespace task_detail

template <class T = void>
class Task;

template <class T>
class TaskCompletionSource;

template <class T>
class [[nodiscard]] Task {
 public:
  using State = task_detail::State<T>;
  using value_type = T;

  struct promise_type;

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool valid() const { return static_cast<bool>(state_); }
  bool IsCompleted() const { return state_ && state_->IsDone(); }
  bool IsFaulted() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->done && state_->error && !state_->canceled;
  }
  bool IsCanceled() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->done && state_->canceled;
  }

  // The result; rethrows the task's exception. Throws std::logic_error while not completed.
  decltype(auto) GetResult() const {
    if (!state_) throw std::logic_error("Task::GetResult: the task is empty");
    std::lock_guard lock(state_->mutex);
    if (!state_->done) throw std::logic_error("Task::GetResult: the task has not completed; await it first");
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (std::is_void_v<T>) {
      return;
    } else {
      return static_cast<const T&>(*state_->value);
    }
  }

  // Runs after completion (at once if already completed), on the thread rules above.
  void OnCompleted(std::function<void()> callback) const {
    if (state_) state_->OnDone(task_detail::Continuation{{}, std::move(callback)});
  }

  // co_await from another Task (or any C++ coroutine).
  bool await_ready() const { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> awaiting) const {
    // A local: when the task is already abandoned the awaiting frame, and this awaiter in it,
    // are destroyed inside the call.
    const std::shared_ptr<State> state = state_;
    state->OnDone(task_detail::Continuation{awaiting, {}});
  }
  decltype(auto) await_resume() const {
    if constexpr (std::is_void_v<T>) {
      GetResult();
    } else {
      return T(GetResult());
    }
  }

  template <class U = T>
    requires(!std::is_void_v<U>)
  static Task FromResult(U value) {
    auto state = std::make_shared<State>();
    state->value = std::move(value);
    state->done = true;
    return Task(state);
  }
  static Task FromException(std::exception_ptr error) {
    auto state = std::make_shared<State>();
    state->error = std::move(error);
    state->done = true;
    return Task(state);
  }

 private:
  std::shared_ptr<State> state_;
};

namespace task_detail {

template <class T, class Derived>
struct PromiseBase {
  std::shared_ptr<State<T>> state = std::make_shared<State<T>>();

  PromiseBase() = default;
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;
  // The state is handed on at the final suspension; one still here means the frame was
  // destroyed while it waited, so the task can no longer complete.
  ~PromiseBase() {
    if (state) state->Abandon();
  }

  Task<T> get_return_object() { return Task<T>(state); }
  std::suspend_never initial_suspend() noexcept { return {}; }

  // The frame is destroyed before the awaiting side resumes, so nothing of this coroutine
  // runs after its completion is announced.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Derived> handle) const noexcept {
      auto& promise = handle.promise();
      std::shared_ptr<State<T>> completed = std::move(promise.state);
      auto ready = completed->Settle([&](State<T>& s) {
        if (promise.error) {
          s.error = promise.error;
          try {
            std::rethrow_exception(promise.error);
          } catch (const TaskCanceledError&) {
            s.canceled = true;
          } catch (...) {
          }
        } else if constexpr (!std::is_void_v<T>) {
          s.value = std::move(promise.result);
        }
      });
      handle.destroy();
      State<T>::RunContinuations(std::move(ready));
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }

  std::exception_ptr error;
};

}  // namespace task_detail

template <class T>
struct Task<T>::promise_type : task_detail::PromiseBase<T, typename Task<T>::promise_type> {
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
  template <class U>
  void return_value(U&& value) {
    result = std::forward<U>(value);
  }
};

template <>
struct Task<void>::promise_type : task_detail::PromiseBase<void, Task<void>::promise_type> {
  bool result = false;
  void return_void() {}
};

// A task completed from outside (a callback, another thread).
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : producer_(std::make_shared<Producer>()) {}

  Task<T> task() const { return Task<T>(producer_->state); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TrySetResult(U value) {
    return producer_->state->Complete([&](task_detail::State<T>& s) { s.value = std::move(value); });
  }
  bool TrySetResult()
    requires std::is_void_v<T>
  {
    return producer_->state->Complete([](task_detail::State<T>&) {});
  }
  bool TrySetException(std::exception_ptr error) {
    return producer_->state->Complete([&](task_detail::State<T>& s) { s.error = std::move(error); });
  }
  bool TrySetCanceled() {
    return producer_->state->Complete([](task_detail::State<T>& s) {
      s.error = std::make_exception_ptr(TaskCanceledError());
      s.canceled = true;
    });
  }

  // The Set forms throw std::logic_error when the task has already completed.
  template <class U = T>
    requires(!std::is_void_v<U>)
  void SetResult(U value) {
    if (!TrySetResult(std::move(value))) throw AlreadyCompleted();
  }
  void SetResult()
    requires std::is_void_v<T>
  {
    if (!TrySetResult()) throw AlreadyCompleted();
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) throw AlreadyCompleted();
  }
  void SetCanceled() {
    if (!TrySetCanceled()) throw AlreadyCompleted();
  }

 private:
  static std::logic_error AlreadyCompleted() {
    return std::logic_error("TaskCompletionSource: the task has already completed; use the TrySet forms to race");
  }
  // Shared by the copies of this source (the task's copies hold only the state): when the
  // last copy goes with the task unfinished, the task is abandoned.
  struct Producer {
    std::shared_ptr<task_detail::State<T>> state = std::make_shared<task_detail::State<T>>();
    Producer() = default;
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    ~Producer() { state->Abandon(); }
  };
  std::shared_ptr<Producer> producer_;
};

inline Task<void> CompletedTask() {
  TaskCompletionSource<void> source;
  source.SetResult();
  return source.task();
}

// Completes after the given real time (Time.realtimeSinceStartup; simulated under a fixed
// frame clock), in the main thread's dispatch. Needs a running engine loop.
Task<void> Delay(int milliseconds);

// Completes when every task has; the first exception (in list order) is carried on.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T>
  requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  std::exception_ptr first;
  for (auto& task : tasks) {
    try {
      results.push_back(co_await task);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  co_return results;
}

}  // namespace engine
