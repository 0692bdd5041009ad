/*
 * Checks when coroutines started on a component run, wait and end within the frame loop. A test
 * starts routines on a Host, steps a TestWorld frame by frame and then reads flags, counters or
 * the host's trace of events with frame numbers. The routines belong to their host, so the tests
 * also cover what happens when it is stopped, deactivated or destroyed. The last ones cover tasks,
 * nested routines and handles that outlive their routine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

class Host : public MonoBehaviour {
 public:
  std::vector<std::string> trace;
  RoutineHandle self;

  // Appends text such as "Update@1", so one comparison of the trace checks both the order and the
  // frame of events.
  void Note(const std::string& text) { trace.push_back(text + "@" + std::to_string(Time::frameCount())); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};

// Frame counts below: the frame during which something happens (frame 1 is the first RunFrame).
class RoutineTest : public ::testing::Test {
 protected:
  // With 0.1 s per frame, a wait of 0.25 s ends in the third frame that advances its clock.
  testsupport::TestWorld world{{.frameSeconds = 0.1}};
  Host& host = world.scene().CreateObject("host").AddComponent<Host>();
};

}  // namespace

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndNextFrameResumesAfterUpdate) {
  // The host comes in as a parameter, not a capture. A coroutine keeps its parameters in its own
  // frame, but captures live in the lambda object, which is gone after this statement while the
  // routine is still waiting.
  host.StartCoroutine([](Host& h) -> Routine {
    h.Note("start");
    co_await NextFrame{};
    h.Note("resumed");
  }(host));
  world.Frame();
  // "start@0" shows that the code before the first wait runs inside StartCoroutine, before any
  // frame.
  EXPECT_EQ(host.trace, (std::vector<std::string>{"start@0", "Update@1", "resumed@1", "LateUpdate@1"}));
}

TEST_F(RoutineTest, WaitForSecondsStandsStillAtTimeScaleZeroWhileRealtimeAdvances) {
  bool scaledDone = false;
  bool realDone = false;
  host.StartCoroutine([](bool& done) -> Routine {
    co_await WaitForSeconds{0.25f};
    done = true;
  }(scaledDone));
  host.StartCoroutine([](bool& done) -> Routine {
    co_await WaitForSecondsRealtime{0.25f};
    done = true;
  }(realDone));
  // Game time stops, so the scaled wait gains nothing in the next five frames, while the real-time
  // wait passes 0.25 s in the third.
  Time::SetTimeScale(0.0f);
  world.Frames(5);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  Time::SetTimeScale(1.0f);
  world.Frames(2);
  EXPECT_FALSE(scaledDone);  // 0.2 s of game time so far
  world.Frame();
  EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, EndOfFrameAndFixedUpdateResumeAtTheirPointsOfTheFrame) {
  host.StartCoroutine([](Host& h) -> Routine {
    co_await WaitForEndOfFrame{};
    h.Note("endOfFrame");
    co_await WaitForFixedUpdate{};
    h.Note("fixed");
    co_await WaitForEndOfFrame{};
    h.Note("endOfFrame2");
  }(host));
  world.Frame();  // 0.1 s frame: five fixed steps at its start
  world.Frame();
  // "fixed@2" comes before "Update@2" because fixed steps open the frame. It appears once despite
  // five steps, as the routine is by then waiting for the end of the frame.
  EXPECT_EQ(host.trace, (std::vector<std::string>{"Update@1", "LateUpdate@1", "endOfFrame@1", "fixed@2", "Update@2",
                                                  "LateUpdate@2", "endOfFrame2@2"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedFromTheNextFrame) {
  int counter = 0;
  host.StartCoroutine([](Host& h, int& c) -> Routine {
    // The closure refers to the test's counter through the reference parameter, so it sees new
    // values at each check.
    co_await WaitUntil{[&c] { return c >= 3; }};
    h.Note("until");
    co_await WaitWhile{[&c] { return c < 5; }};
    h.Note("while");
  }(host, counter));
  for (int i = 0; i < 6; ++i) {
    // Raised before the frame runs, so the counter equals the frame number: the first wait ends in
    // frame 3 and the second in frame 5.
    ++counter;
    world.Frame();
  }
  EXPECT_NE(std::find(host.trace.begin(), host.trace.end(), "until@3"), host.trace.end());
  EXPECT_EQ(std::find(host.trace.begin(), host.trace.end(), "until@2"), host.trace.end());
  EXPECT_NE(std::find(host.trace.begin(), host.trace.end(), "while@5"), host.trace.end());
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
  for (int i = 0; i < 4; ++i) {
    host.StartCoroutine([](Host& h, int index) -> Routine {
      co_await NextFrame{};
      h.Note("r" + std::to_string(index));
    }(host, i));
  }
  world.Frame();
  // All four wait for the same point, so only the order in which they were started can separate
  // them.
  EXPECT_EQ(host.trace, (std::vector<std::string>{"Update@1", "r0@1", "r1@1", "r2@1", "r3@1", "LateUpdate@1"}));
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsAtOnceAndItsCallerResumesInTheFrameItEnds) {
  auto child = [](Host& h) -> Routine {
    h.Note("child start");
    // Started at time 0, this has waited 0.1 s in frame 1 and 0.2 s in frame 2, so it ends in
    // frame 2.
    co_await WaitForSeconds{0.15f};
    h.Note("child end");
  };
  host.StartCoroutine([](Host& h, auto makeChild) -> Routine {
    co_await makeChild(h);
    h.Note("parent after child");
    co_await Routine{};  // an empty routine does not suspend
    h.Note("parent after empty");
  }(host, child));
  world.Frames(3);
  EXPECT_EQ(host.trace, (std::vector<std::string>{"child start@0", "Update@1", "LateUpdate@1", "Update@2",
                                                  "child end@2", "parent after child@2", "parent after empty@2",
                                                  "LateUpdate@2", "Update@3", "LateUpdate@3"}));
}

TEST_F(RoutineTest, DestroyingOrDeactivatingTheOwnerEndsItsRoutines) {
  // Reports through its destructor that the routine's locals were destroyed. The loop below has no
  // exit, so the flag is set only when the routine is ended from outside.
  struct Flag {
    bool* ended;
    ~Flag() { *ended = true; }
  };
  bool endedByDestroy = false;
  bool endedByDeactivate = false;
  int ticks = 0;
  auto ticking = [](int& t, bool& ended) -> Routine {
    Flag flag{&ended};
    while (true) {
      co_await NextFrame{};
      ++t;
    }
  };
  Host& other = world.scene().CreateObject("other").AddComponent<Host>();
  host.StartCoroutine(ticking(ticks, endedByDestroy));
  other.StartCoroutine(ticking(ticks, endedByDeactivate));
  world.Frame();
  EXPECT_EQ(ticks, 2);
  // Destroy takes effect later, so this routine still ticks once in the next frame, from 2 to 3.
  // Deactivating the other object ends its routine inside the call.
  world.scene().Destroy(host.gameObject());
  other.gameObject().SetActive(false);
  EXPECT_TRUE(endedByDeactivate);  // at once: the locals were destroyed with the routine
  world.Frame();
  EXPECT_TRUE(endedByDestroy);
  EXPECT_EQ(ticks, 3);  // the destroyed host's routine ran in the frame of the request only
  world.Frames(2);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(world.scene().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppingItselfAndDestroyingItsOwnObjectFromInsideAreSafe) {
  // StartCoroutine returns the handle only after the routine has reached its first wait. The
  // routine may therefore read h.self after that wait, but not before it.
  host.self = host.StartCoroutine([](Host& h) -> Routine {
    co_await NextFrame{};
    h.StopCoroutine(h.self);
    h.Note("still in the step");  // the step finishes; the routine ends at its next wait
    co_await NextFrame{};
    h.Note("never");
  }(host));
  // The host is destroyed during the frame, so the test asks this handle afterwards and no longer
  // uses the host reference.
  Ref<Host> handle(host);
  host.StartCoroutine([](Host& h) -> Routine {
    co_await NextFrame{};
    DestroyImmediate(&h.gameObject());
    DestroyImmediate(&h.gameObject());
  }(host));
  world.Frame();
  EXPECT_FALSE(handle);
  world.Frames(2);
  EXPECT_EQ(world.scene().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALoggedError) {
  host.StartCoroutine([]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("bad step");
  }());
  // The exception must not pass out of the frame loop; it ends the one routine and shows up in the
  // log.
  world.Frames(2);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Routine stopped by an exception: bad step"));
  EXPECT_EQ(world.scene().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndStartsNothing) {
  host.gameObject().SetActive(false);
  bool ran = false;
  // Calling the lambda only creates the routine, and its body waits for StartCoroutine to run it.
  // A refused start therefore leaves the flag false, even though the body has no wait.
  host.StartCoroutine([](bool& r) -> Routine {
    r = true;
    co_return;
  }(ran));
  EXPECT_FALSE(ran);
  EXPECT_EQ(world.log().Messages(LogType::Error).size(), 1u);
}

TEST_F(RoutineTest, ARoutineAwaitsATaskAndGetsItsResult) {
  TaskCompletionSource<int> source;
  int got = 0;
  host.StartCoroutine([](Task<int> task, int& out) -> Routine { out = co_await task; }(source.task(), got));
  world.Frame();
  source.SetResult(42);
  EXPECT_EQ(got, 0);  // polled after Update, not resumed inside SetResult
  world.Frame();
  EXPECT_EQ(got, 42);
}

TEST_F(RoutineTest, StoppingARoutineStopsTheRoutineItAwaitsButNotOneItWaitsForByHandle) {
  int innerTicks = 0;
  int independentTicks = 0;
  auto ticking = [](int& ticks) -> Routine {
    while (true) {
      co_await NextFrame{};
      ++ticks;
    }
  };
  RoutineHandle independent = host.StartCoroutine(ticking(independentTicks));
  RoutineHandle outer = host.StartCoroutine([](auto makeInner, int& ticks) -> Routine {
    // Awaiting a routine directly makes it part of the caller, so stopping the caller stops it
    // too.
    co_await makeInner(ticks);
  }(ticking, innerTicks));
  // Awaiting a handle only waits for a routine that was started on its own, which lives on when
  // the waiter is stopped.
  RoutineHandle waiter = host.StartCoroutine([](RoutineHandle other) -> Routine { co_await other; }(independent));
  world.Frames(2);
  EXPECT_EQ(innerTicks, 2);
  host.StopCoroutine(outer);
  host.StopCoroutine(waiter);
  world.Frames(2);
  EXPECT_EQ(innerTicks, 2);
  // Two ticks before the stops and two after, one per frame.
  EXPECT_EQ(independentTicks, 4);
  EXPECT_TRUE(independent.IsRunning());
}

// Ended routines' records are kept for new ones: a handle must name only its own routine.
TEST_F(RoutineTest, AHandleOfAnEndedRoutineNeverNamesTheRoutineThatTakesItsPlace) {
  auto oneFrame = []() -> Routine { co_await NextFrame{}; };
  auto forever = []() -> Routine {
    while (true) co_await NextFrame{};
  };
  std::vector<RoutineHandle> ended;
  for (int i = 0; i < 3; ++i) ended.push_back(host.StartCoroutine(oneFrame()));
  // The routines end in the first of these frames, so their records are free before the next three
  // start.
  world.Frames(2);
  std::vector<RoutineHandle> running;
  for (int i = 0; i < 3; ++i) running.push_back(host.StartCoroutine(forever()));
  world.Frame();

  for (const RoutineHandle& handle : ended) EXPECT_FALSE(handle.IsRunning());
  for (const RoutineHandle& handle : running) EXPECT_TRUE(handle.IsRunning());
  // If a handle named just a record and not one particular use of it, this would stop one of the
  // new routines.
  host.StopCoroutine(ended[1]);
  for (const RoutineHandle& handle : running) EXPECT_TRUE(handle.IsRunning()) << "stopping an ended handle stops nothing";
  // Stops the middle one, so a mix-up with either neighbour would show below.
  host.StopCoroutine(running[1]);
  world.Frame();
  EXPECT_TRUE(running[0].IsRunning());
  EXPECT_FALSE(running[1].IsRunning());
  EXPECT_TRUE(running[2].IsRunning());
}
