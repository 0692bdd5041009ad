#pragma once
// Routines: the coroutine type of timed game behaviour, resumed by the scene's scheduler once
// per frame or after their wait. A routine is lazy: it runs from StartCoroutine (to its first
// wait, at once) and is owned by the scheduler from then on. It ends when it returns, when it
// is stopped, or when its owner is destroyed or deactivated; its frame (and the locals in it)
// is destroyed then. After every co_await, re-check any Ref the routine holds.
//
//   Routine Blink() {
//     while (true) { co_await WaitForSeconds{0.5f}; ... }
//   }
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/routine_frame_pool.h"

namespace engine {

class RoutineScheduler;

// co_await NextFrame{} — the original engine's "yield return null".
struct NextFrame {};
// Scaled game time: stands still while Time.timeScale is 0.
struct WaitForSeconds {
  float seconds = 0.0f;
};
// Unscaled real time (simulated under a fixed frame clock).
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
// After the frame is rendered, before the destructions of the frame run.
struct WaitForEndOfFrame {};
// After the next physics step.
struct WaitForFixedUpdate {};
// Checked once per frame after Update, from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

enum class RoutineWait { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, Routine };

class Routine;

// Names a started routine (the original engine's Coroutine). Copyable; outlives the routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  std::uint64_t id() const { return id_; }
  RoutineScheduler* scheduler() const { return scheduler_; }

 private:
  RoutineScheduler* scheduler_ = nullptr;
  std::uint64_t id_ = 0;
};

template <class A>
concept RoutineAwaitableTask = requires(A a) {
  { a.IsCompleted() } -> std::convertible_to<bool>;
  a.GetResult();
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t recordId = 0;
    RoutineWait wait = RoutineWait::None;
    double waitUntil = 0.0;
    std::int64_t waitFrame = 0;
    std::uint64_t waitPass = 0;
    std::function<bool()> predicate;
    std::uint64_t waitingFor = 0;
    std::exception_ptr error;

    static void* operator new(std::size_t bytes) { return routine_frame_pool::Allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { routine_frame_pool::Release(frame, bytes); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };

    Suspend await_transform(NextFrame);
    Suspend await_transform(WaitForSeconds wait);
    Suspend await_transform(WaitForSecondsRealtime wait);
    Suspend await_transform(WaitForEndOfFrame);
    Suspend await_transform(WaitForFixedUpdate);
    Suspend await_transform(WaitUntil wait);
    Suspend await_transform(WaitWhile wait);

    struct ChildAwaiter {
      promise_type* self = nullptr;
      Routine* child = nullptr;
      RoutineHandle handle;
      bool await_ready();
      bool await_suspend(std::coroutine_handle<>);
      void await_resume() const noexcept {}
    };
    // Runs the other routine at once as part of this one; resumes in the same frame it ends.
    ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{this, &child, {}}; }
    ChildAwaiter await_transform(Routine& child) { return ChildAwaiter{this, &child, {}}; }
    // Waits for an already started routine to end.
    ChildAwaiter await_transform(RoutineHandle handle) { return ChildAwaiter{this, nullptr, handle}; }

    // Anything task-like: polled once per frame after Update; the result (or error) comes back.
    template <RoutineAwaitableTask T>
    auto await_transform(T task) {
      struct TaskAwaiter {
        promise_type* self;
        T task;
        bool await_ready() { return task.IsCompleted(); }
        void await_suspend(std::coroutine_handle<>) {
          T polled = task;
          self->SetUntil([polled]() mutable { return polled.IsCompleted(); });
        }
        decltype(auto) await_resume() { return task.GetResult(); }
      };
      return TaskAwaiter{this, std::move(task)};
    }

    void SetUntil(std::function<bool()> predicate);
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

}  // namespace engine
