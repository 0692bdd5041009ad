/*
 * Exercises ThreadUtility's queue of callbacks for the main thread and its named worker threads,
 * whose outcome reaches a callback as text. The fixture resets the static dispatch state around
 * each test and records the calling thread as the main one, so the test body plays the main loop:
 * what a worker queues runs when the body calls InvokeAwaitingCallbacks. Log output is captured
 * through a sink and compared with expected text, which makes the messages part of the tested
 * behaviour. Workers are joined before their results are read, and that join is what makes their
 * writes to plain locals visible here.
 */
#include "framework/core/thread_utility.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/task.h"

namespace {

using engine::LogType;
using Velmora::Utility::CancellationToken;
using Velmora::Utility::ThreadAbortedError;
using Velmora::Utility::ThreadUtility;

// Workers log from their own thread, so the capture guards its entries.
class ThreadSafeLogCapture {
 public:
  // The sink captures this, so the object has to stay at one address until the destructor removes
  // the sink. Members are built before this body runs, so an entry that arrives at once already
  // finds the mutex and the vector.
  ThreadSafeLogCapture() {
    token_ = engine::Debug::AddSink([this](const engine::LogEntry& entry) {
      std::lock_guard lock(mutex_);
      entries_.push_back(entry);
    });
  }
  // Runs before the members are destroyed, so the sink is removed while the mutex and entries it
  // uses still exist.
  ~ThreadSafeLogCapture() { engine::Debug::RemoveSink(token_); }

  // Returns copies in arrival order, so a caller can go on checking them without holding the lock.
  std::vector<std::string> Messages(LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& entry : entries_) {
      if (entry.type == type) out.push_back(entry.message);
    }
    return out;
  }

 private:
  int token_ = 0;
  mutable std::mutex mutex_;
  std::vector<engine::LogEntry> entries_;
};

class ThreadUtilityTest : public ::testing::Test {
 protected:
  // Static state outlives a test, and the warning before the first dispatch depends on it, so each
  // test begins from a reset. The thread id is recorded last so that the reset cannot undo it.
  void SetUp() override {
    ThreadUtility::ResetDispatchStateForTests();
    ThreadUtility::SetMainThreadId();
  }
  // Queued callbacks hold references to a test's locals, so none may be carried over into the next
  // test.
  void TearDown() override { ThreadUtility::ResetDispatchStateForTests(); }

  // Joins before returning, so work may refer to the caller's locals and whatever it queued is in
  // the queue by then. An exception that escapes work would end the process, as for any
  // std::thread.
  static void OnWorker(const std::function<void()>& work) { std::thread(work).join(); }

  ThreadSafeLogCapture log_;
};

TEST_F(ThreadUtilityTest, ExecuteOnMainThreadRunsAtOnceOnTheMainThread) {
  // Without a dispatch beforehand the call below would log the warning that the next test looks
  // for.
  ThreadUtility::InvokeAwaitingCallbacks();
  bool ran = false;
  ThreadUtility::ExecuteOnMainThread([&] { ran = true; });
  // No dispatch lies between the call and this check, so the callback must have run inside the
  // call itself.
  EXPECT_TRUE(ran);
  EXPECT_TRUE(log_.Messages(LogType::Warning).empty());
}

TEST_F(ThreadUtilityTest, WarnsOnTheMainThreadUntilTheFirstDispatch) {
  ThreadUtility::ExecuteOnMainThread([] {});
  // Has to be an ASSERT, as the next check reads element 0.
  ASSERT_EQ(log_.Messages(LogType::Warning).size(), 1u);
  EXPECT_NE(log_.Messages(LogType::Warning)[0].find("InvokeAwaitingCallbacks"), std::string::npos);

  ThreadUtility::InvokeAwaitingCallbacks();
  ThreadUtility::ExecuteOnMainThread([] {});
  // The capture is never cleared, so a total that stays at 1 means the second call added no
  // warning.
  EXPECT_EQ(log_.Messages(LogType::Warning).size(), 1u);
}

TEST_F(ThreadUtilityTest, OnlyTheRecordedThreadIsTheMainThread) {
  EXPECT_TRUE(ThreadUtility::IsMainThread());
  // Starts as true so that a worker that never assigned it would fail the check.
  bool workerIsMain = true;
  OnWorker([&] { workerIsMain = ThreadUtility::IsMainThread(); });
  EXPECT_FALSE(workerIsMain);
}

TEST_F(ThreadUtilityTest, WorkerCallbacksRunAtTheNextDispatchOnceInOrder) {
  std::vector<int> order;
  OnWorker([&] {
    // The number is captured by value because the loop variable is gone when the callbacks run.
    for (int i = 1; i <= 3; ++i) ThreadUtility::ExecuteOnMainThread([&order, i] { order.push_back(i); });
  });
  // Still empty after the worker has ended, so the callbacks were queued and not run on the
  // worker.
  EXPECT_TRUE(order.empty());

  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

  // A queue that kept its entries would now give 1, 2, 3, 1, 2, 3.
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(log_.Messages(LogType::Warning).empty());
}

TEST_F(ThreadUtilityTest, CallbacksAddedDuringADispatchWaitForTheNextOne) {
  std::vector<std::string> ran;
  OnWorker([&] {
    ThreadUtility::ExecuteOnMainThread([&] {
      ran.push_back("first");
      // The inner lambda refers to the test's own vector, so it stays valid after the outer
      // callback is destroyed.
      ThreadUtility::AddAwaitingCallback([&] { ran.push_back("added during dispatch"); });
    });
  });

  // A dispatch that drained the queue until it was empty would run both callbacks here, and one
  // that adds itself again would never let it finish.
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "added during dispatch"}));
}

TEST_F(ThreadUtilityTest, ConcurrentAddsAreAllKeptInEachThreadsOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 400;
  std::vector<std::pair<int, int>> ran;  // (thread, sequence), appended on the main thread only
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread waits until all eight have arrived, so the adds overlap instead of running one
      // thread after another.
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) ThreadUtility::ExecuteOnMainThread([&ran, t, i] { ran.emplace_back(t, i); });
    });
  }
  for (auto& thread : threads) thread.join();

  ThreadUtility::InvokeAwaitingCallbacks();
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPerThread));
  // Holds the sequence number due next from each thread. Threads may interleave freely, but after
  // (2, 0) the next entry of thread 2 must be (2, 1); a lost, doubled or swapped entry breaks the
  // match.
  std::vector<int> next(kThreads, 0);
  for (const auto& [thread, sequence] : ran) {
    ASSERT_EQ(sequence, next[thread]) << "thread " << thread;
    ++next[thread];
  }
}

TEST_F(ThreadUtilityTest, RemovingACallbackDropsOnlyThatOne) {
  std::vector<int> ran;
  const auto first = ThreadUtility::AddAwaitingCallback([&] { ran.push_back(1); });
  const auto second = ThreadUtility::AddAwaitingCallback([&] { ran.push_back(2); });
  ThreadUtility::AddAwaitingCallback([&] { ran.push_back(3); });

  EXPECT_TRUE(ThreadUtility::RemoveAwaitingCallback(second));
  // The handle is used up by the first removal, so a second one reports false and leaves the
  // others queued.
  EXPECT_FALSE(ThreadUtility::RemoveAwaitingCallback(second));
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  // A callback that has already run can no longer be removed.
  EXPECT_FALSE(ThreadUtility::RemoveAwaitingCallback(first));
}

TEST_F(ThreadUtilityTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  std::vector<int> ran;
  // Queued first on purpose, so that the second callback runs only if the dispatch survives the
  // exception.
  ThreadUtility::AddAwaitingCallback([] { throw std::runtime_error("broken callback"); });
  ThreadUtility::AddAwaitingCallback([&] { ran.push_back(2); });

  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, (std::vector<int>{2}));
  ASSERT_EQ(log_.Messages(LogType::Error).size(), 1u);
  EXPECT_NE(log_.Messages(LogType::Error)[0].find("broken callback"), std::string::npos);
}

// One way a target can end, with the text the callback should receive and the exact error entries
// expected; an empty list means that no error may be logged.
struct WorkerOutcomeCase {
  const char* name;
  std::function<void(CancellationToken)> target;
  std::string result;
  std::vector<std::string> errors;
};

// GoogleTest finds this by argument-dependent lookup when it prints a failing row, so it has to
// stay in the namespace of the type.
void PrintTo(const WorkerOutcomeCase& row, std::ostream* out) { *out << row.name << " -> " << row.result; }

// Uses WithParamInterface because the fixture already derives from Test; TestWithParam would bring
// in a second Test base.
class WorkerRunnerTest : public ThreadUtilityTest, public ::testing::WithParamInterface<WorkerOutcomeCase> {};

TEST_P(WorkerRunnerTest, LogsTheStartAndHandsTheResultTextToTheCallbackOnTheWorker) {
  const WorkerOutcomeCase& row = GetParam();
  std::string result;
  std::thread::id callbackThread;
  {
    auto worker = ThreadUtility::RunMethodInThread(row.name, row.target, [&](std::string text) {
      result = std::move(text);
      callbackThread = std::this_thread::get_id();
    });
    // The result callback runs on the worker, so the join also covers its writes to result and
    // callbackThread.
    worker.Join();
  }
  // Every row expects some text, so a callback that never ran fails here.
  EXPECT_EQ(result, row.result);
  EXPECT_NE(callbackThread, std::this_thread::get_id());
  // The comparison fixes the order and excludes further entries: for Save, "[Thread / Save]
  // Started" and then "[Thread / Save] Result: Unexpected error".
  EXPECT_EQ(log_.Messages(LogType::Log),
            (std::vector<std::string>{std::string("[Thread / ") + row.name + "] Started",
                                      std::string("[Thread / ") + row.name + "] Result: " + row.result}));
  EXPECT_EQ(log_.Messages(LogType::Error), row.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, WorkerRunnerTest,
    ::testing::Values(
        WorkerOutcomeCase{"Download", [](CancellationToken) {}, "Success", {}},
        WorkerOutcomeCase{"Download", [](CancellationToken) { throw ThreadAbortedError(); }, "Aborted",
                          {"Thread aborted while executing Download"}},
        WorkerOutcomeCase{"Unpack",
                          [](CancellationToken) {
                            // The outer exception is a plain runtime_error and the abort is only
                            // nested in it, so looking at the outer type alone would give
                            // "Unexpected error".
                            try {
                              throw ThreadAbortedError();
                            } catch (...) {
                              std::throw_with_nested(std::runtime_error("unpacking stopped"));
                            }
                          },
                          "Aborted with nested exception",
                          {"Thread aborted with nested exception while executing Unpack"}},
        WorkerOutcomeCase{"Save", [](CancellationToken) { throw std::runtime_error("disk full"); }, "Unexpected error",
                          {"Exception while executing thread:\nstd::runtime_error: disk full"}},
        WorkerOutcomeCase{"Save",
                          [](CancellationToken) {
                            // Both levels must show up in one log entry, the outer exception first
                            // and its cause after the arrow.
                            try {
                              throw std::logic_error("no slot");
                            } catch (...) {
                              std::throw_with_nested(std::runtime_error("save failed"));
                            }
                          },
                          "Unexpected error",
                          {"Exception while executing thread:\nstd::runtime_error: save failed\n ---> std::logic_error: no slot"}},
        // A cancelled task in the synchronous form is an error like any other.
        WorkerOutcomeCase{"Save", [](CancellationToken) { throw engine::TaskCanceledError(); }, "Unexpected error",
                          {"Exception while executing thread:\nengine::TaskCanceledError: A task was canceled."}}),
    [](const ::testing::TestParamInfo<WorkerOutcomeCase>& info) {
      // Test names must be unique, and Save occurs three times with the same result, so the index
      // is added: the first row becomes Download0Success.
      std::string name = std::string(info.param.name) + std::to_string(info.index);
      for (char c : info.param.result) {
        // Spaces are not allowed in a test name, so only the letters of the result are kept.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) name += c;
      }
      return name;
    });

TEST_F(ThreadUtilityTest, AbortingTheWorkerStopsATargetThatChecksItsToken) {
  std::string result;
  auto worker = ThreadUtility::RunMethodInThread(
      "Poll",
      [](CancellationToken token) {
        while (true) {
          // The only way out of the loop. Aborting is a request that the target has to check for;
          // without this call the join below would never return.
          token.ThrowIfAbortRequested();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      },
      [&](std::string text) { result = std::move(text); });
  worker.Abort();
  worker.Join();
  EXPECT_EQ(result, "Aborted");
  EXPECT_FALSE(worker.IsAlive());
}

TEST_F(ThreadUtilityTest, AnEmptyTargetLogsAnErrorAndSkipsTheCallback) {
  bool called = false;
  // The join also shows that the returned worker can be joined when there was no target to run.
  ThreadUtility::RunMethodInThread("Nothing", {}, [&](std::string) { called = true; }).Join();
  EXPECT_FALSE(called);
  EXPECT_EQ(log_.Messages(LogType::Error), (std::vector<std::string>{"Target method passed to the thread is null"}));
  // Not even the "Started" line appears, unlike in a run with a target.
  EXPECT_TRUE(log_.Messages(LogType::Log).empty());
}

TEST_F(ThreadUtilityTest, TheWorkerThreadIsNamedAfterTheMethodCutToFifteenBytes) {
  std::string seen;
  ThreadUtility::RunMethodInThread("DownloadCatalogueFiles", [&](CancellationToken) {
    // Linux limits a thread name to 16 bytes with the terminator and refuses a longer one instead
    // of cutting it, so the name must be shortened before it is set. "Download" plus "Catalog"
    // makes exactly 15.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    seen = name;
  }).Join();
  EXPECT_EQ(seen, "DownloadCatalog");
}

TEST_F(ThreadUtilityTest, TheAsyncFormWaitsForTheTaskAndReportsCancellationQuietly) {
  engine::TaskCompletionSource<void> completes;
  engine::TaskCompletionSource<void> cancels;
  std::vector<std::string> results;
  // Two workers report into the same vector, so the appends need a lock.
  std::mutex resultsMutex;
  auto record = [&](std::string text) {
    std::lock_guard lock(resultsMutex);
    results.push_back(std::move(text));
  };

  auto completing = ThreadUtility::RunMethodInThreadAsync(
      "Fetch", [&](CancellationToken) { return completes.task(); }, record);
  auto cancelling = ThreadUtility::RunMethodInThreadAsync(
      "Fetch", [&](CancellationToken) { return cancels.task(); }, record);
  // The target has returned its task, but the task is still pending, so the worker has to be
  // waiting for it.
  EXPECT_TRUE(completing.IsAlive());

  completes.SetResult();
  // Joining the first worker before the second task is cancelled fixes the order of the two
  // results.
  completing.Join();
  cancels.SetCanceled();
  cancelling.Join();

  EXPECT_EQ(results, (std::vector<std::string>{"Success", "Async task cancelled."}));
  // In the asynchronous form a cancelled task is no error, whereas the synchronous form logs
  // TaskCanceledError as one.
  EXPECT_TRUE(log_.Messages(LogType::Error).empty());
}

TEST_F(ThreadUtilityTest, TheAsyncFormReportsAFaultedTaskAsUnexpected) {
  std::string result;
  ThreadUtility::RunMethodInThreadAsync(
      "Fetch",
      [](CancellationToken) {
        // The target returns normally with an already faulted task, so the error comes from
        // waiting on the task and not from the call.
        return engine::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("timed out")));
      },
      [&](std::string text) { result = std::move(text); })
      .Join();
  EXPECT_EQ(result, "Unexpected error");
  EXPECT_EQ(log_.Messages(LogType::Error),
            (std::vector<std::string>{"Exception while executing thread:\nstd::runtime_error: timed out"}));
}

}  // namespace
