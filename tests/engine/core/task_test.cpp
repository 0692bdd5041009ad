/*
 * Exercises coroutine tasks, which run at once up to their first unfinished await and go on when a
 * TaskCompletionSource settles that input. Completing a source on the main thread resumes its
 * waiters inside the call, while completing or dropping one on another thread takes effect at the
 * next TestWorld frame. Dropping the last source of an unfinished task destroys the frames waiting
 * on it without resuming them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/task.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

Task<int> AddLater(Task<int> a, Task<int> b) {
  const int x = co_await a;
  const int y = co_await b;
  co_return x + y;
}

Task<void> Fails(Task<int> input) {
  co_await input;
  throw std::runtime_error("exchange failed");
}

// Counts, in a frame's locals, how many frames were destroyed and how many went past their wait.
struct FrameLog {
  int destroyed = 0;
  int resumed = 0;
};
struct DestroyedMark {
  FrameLog* log;
  // Runs whether the frame finishes or is destroyed while suspended, so only the resumed count
  // tells the two endings apart.
  ~DestroyedMark() { ++log->destroyed; }
};

Task<int> WaitsOn(Task<int> input, FrameLog& log) {
  const DestroyedMark mark{&log};
  const int value = co_await input;
  ++log.resumed;
  co_return value;
}

Task<int> WaitsThroughAnother(Task<int> input, FrameLog& log) {
  const DestroyedMark mark{&log};
  const int value = co_await WaitsOn(input, log);
  ++log.resumed;
  co_return value + 1;
}

// A waiting chain two coroutines deep on a source the fixture can drop.
class TaskAbandonTest : public ::testing::Test {
 protected:
  testsupport::TestWorld world;
  FrameLog log;
  // Declared last and so destroyed first: dropping it can destroy waiting frames, whose marks
  // still write to log.
  std::optional<TaskCompletionSource<int>> source{std::in_place};
};

}  // namespace

TEST_F(TaskAbandonTest, DroppingTheLastSourceOfAnUnfinishedTaskDestroysTheWaitingChainUnresumed) {
  Task<int> outer = WaitsThroughAnother(source->task(), log);
  auto held = std::make_shared<int>(0);
  // The callback owns a second reference to held, so a use count back at 1 proves the stored
  // callback was freed although outer still exists.
  outer.OnCompleted([held] { ++*held; });
  ASSERT_EQ(log.destroyed, 0);

  source.reset();
  EXPECT_EQ(log.destroyed, 2);
  EXPECT_EQ(log.resumed, 0);
  EXPECT_FALSE(outer.IsCompleted());
  EXPECT_EQ(held.use_count(), 1);  // the callback was dropped unrun
  EXPECT_EQ(*held, 0);
}

TEST_F(TaskAbandonTest, ACopyOfTheSourceKeepsTheChainWaitingAndItsResultResumesIt) {
  std::optional<TaskCompletionSource<int>> copy = *source;
  Task<int> outer = WaitsThroughAnother(source->task(), log);
  source.reset();
  EXPECT_EQ(log.destroyed, 0);

  copy->SetResult(4);
  copy.reset();  // a completed task is not abandoned
  ASSERT_TRUE(outer.IsCompleted());
  EXPECT_EQ(outer.GetResult(), 5);
  EXPECT_EQ(log.resumed, 2);
  EXPECT_EQ(log.destroyed, 2);
}

TEST_F(TaskAbandonTest, AwaitingAnAbandonedTaskReleasesTheNewWaiterAtOnce) {
  const Task<int> abandoned = source->task();
  source.reset();
  // The call runs both coroutines up to the inner await, which finds the task already abandoned,
  // so both frames are gone by the next line.
  Task<int> late = WaitsThroughAnother(abandoned, log);
  EXPECT_EQ(log.destroyed, 2);
  EXPECT_EQ(log.resumed, 0);
  EXPECT_FALSE(late.IsCompleted());
}

TEST_F(TaskAbandonTest, ASourceDroppedOnAnotherThreadReleasesTheChainOnTheMainThread) {
  Task<int> outer = WaitsThroughAnother(source->task(), log);
  // The moved source ends up in last, which dies with the lambda body, so the final drop happens
  // on the worker; the reset below only destroys the moved-from object.
  std::thread worker([moved = std::move(*source)]() mutable { const TaskCompletionSource<int> last = std::move(moved); });
  source.reset();
  worker.join();
  EXPECT_EQ(log.destroyed, 0);  // waiting for the main thread's dispatch
  world.Frame();
  EXPECT_EQ(log.destroyed, 2);
  EXPECT_EQ(log.resumed, 0);
}

TEST(TaskTest, RunsToItsFirstSuspensionAtOnceAndCompletesWhenItsInputsDo) {
  testsupport::TestWorld world;
  TaskCompletionSource<int> a;
  TaskCompletionSource<int> b;
  Task<int> sum = AddLater(a.task(), b.task());
  EXPECT_FALSE(sum.IsCompleted());
  a.SetResult(2);
  EXPECT_FALSE(sum.IsCompleted());
  b.SetResult(3);  // completed on the main thread: the continuation ran inside SetResult
  ASSERT_TRUE(sum.IsCompleted());
  EXPECT_EQ(sum.GetResult(), 5);
}

TEST(TaskTest, CarriesAnExceptionToWhoeverAwaitsIt) {
  testsupport::TestWorld world;
  TaskCompletionSource<int> input;
  Task<void> failing = Fails(input.task());
  // Fails throws inside this call, but the exception stays in the task until GetResult rethrows
  // it.
  input.SetResult(1);
  ASSERT_TRUE(failing.IsCompleted());
  EXPECT_TRUE(failing.IsFaulted());
  EXPECT_THROW(failing.GetResult(), std::runtime_error);

  TaskCompletionSource<int> never;
  // Asking an unfinished task for its result throws instead of blocking. Once canceled the task is
  // settled, so TrySetResult answers false and SetResult throws.
  EXPECT_THROW(never.task().GetResult(), std::logic_error);
  never.SetCanceled();
  EXPECT_TRUE(never.task().IsCanceled());
  EXPECT_THROW(never.task().GetResult(), TaskCanceledError);
  EXPECT_FALSE(never.TrySetResult(3));
  EXPECT_THROW(never.SetResult(3), std::logic_error);
}

TEST(TaskTest, CompletionFromAnotherThreadResumesOnTheMainThreadAtTheNextDispatch) {
  testsupport::TestWorld world;
  TaskCompletionSource<int> source;
  std::thread::id resumedOn;
  // The lambda must capture nothing, because its temporary closure is gone before the coroutine
  // resumes. The parameters live on in the frame, and where refers to a local that outlasts the
  // wait.
  auto awaiting = [](Task<int> task, std::thread::id& where) -> Task<int> {
    const int value = co_await task;
    where = std::this_thread::get_id();
    co_return value * 2;
  }(source.task(), resumedOn);

  std::thread worker([&] { source.SetResult(21); });
  worker.join();
  EXPECT_FALSE(awaiting.IsCompleted());  // waiting for the main thread
  world.Frame();
  ASSERT_TRUE(awaiting.IsCompleted());
  EXPECT_EQ(awaiting.GetResult(), 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(TaskTest, DelayCompletesAfterItsRealTimeAndWhenAllWaitsForEveryTask) {
  // Delays are in milliseconds and frames last 0.05 s: two frames make 0.10 s, enough for the
  // first delay; five make 0.25 s, short of 0.26; the sixth passes it.
  testsupport::TestWorld world({.frameSeconds = 0.05});
  Task<void> shortDelay = Delay(100);
  Task<void> longDelay = Delay(260);
  Task<void> both = WhenAll(std::vector<Task<void>>{shortDelay, longDelay});
  world.Frames(2);
  EXPECT_TRUE(shortDelay.IsCompleted());
  EXPECT_FALSE(both.IsCompleted());
  world.Frames(3);
  EXPECT_FALSE(both.IsCompleted());  // 0.25 s
  world.Frame();
  EXPECT_TRUE(both.IsCompleted());

  TaskCompletionSource<int> a;
  TaskCompletionSource<int> b;
  Task<std::vector<int>> values = WhenAll(std::vector<Task<int>>{a.task(), b.task()});
  // The sources complete in reverse, yet the results keep the order of the input vector.
  b.SetResult(2);
  a.SetResult(1);
  ASSERT_TRUE(values.IsCompleted());
  EXPECT_EQ(values.GetResult(), (std::vector<int>{1, 2}));
}
