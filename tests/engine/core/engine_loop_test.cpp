#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_loop.h"
#include "engine/core/engine_system.h"
#include "engine/core/frame_clock.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// Records, at the render of each frame, whether the watched object still exists.
class RenderProbe final : public IEngineSystem {
 public:
  Ref<GameObject> watched;
  std::vector<bool> aliveAtRender;
  void OnRender() override { aliveAtRender.push_back(static_cast<bool>(watched)); }
};

enum class DestroyWay { InUpdate, InLateUpdate, FromARoutine, FromPostedWork, DelayDueNow };

struct DestroyCase {
  std::string name;
  DestroyWay way = DestroyWay::InUpdate;
};

// Destroys its own object during frame 2, by the way the case names.
class SelfDestroyer : public MonoBehaviour {
 public:
  DestroyWay way = DestroyWay::InUpdate;

 protected:
  void Start() override {
    if (way == DestroyWay::FromARoutine) {
      StartCoroutine([](SelfDestroyer& self) -> Routine {
        co_await NextFrame{};
        Destroy(&self.gameObject());
      }(*this));
    }
    // 0.02 s frames: due at time 0.04, the end of frame 2.
    if (way == DestroyWay::DelayDueNow) Destroy(&gameObject(), 0.03f);
  }
  void Update() override {
    if (Time::frameCount() != 2) return;
    if (way == DestroyWay::InUpdate) Destroy(&gameObject());
    if (way == DestroyWay::FromPostedWork) {
      Ref<GameObject> self(gameObject());
      EngineLoop::Current()->dispatcher().Post([self] { Destroy(self); });
    }
  }
  void LateUpdate() override {
    if (Time::frameCount() == 2 && way == DestroyWay::InLateUpdate) Destroy(&gameObject());
  }
};

class EngineLoopFrameOrderTest : public ::testing::TestWithParam<DestroyCase> {};

}  // namespace

TEST_P(EngineLoopFrameOrderTest, AnObjectDestroyedDuringAFrameIsNotDrawnInThatFrame) {
  testsupport::TestWorld world({.frameSeconds = 0.02});
  RenderProbe probe;
  world.loop().AddSystem(&probe);
  GameObject& go = world.scene().CreateObject("doomed");
  go.AddComponent<SelfDestroyer>().way = GetParam().way;
  probe.watched = Ref<GameObject>(go);

  world.Frames(3);

  EXPECT_EQ(probe.aliveAtRender, (std::vector<bool>{true, false, false}));
  world.loop().RemoveSystem(&probe);
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfDestroying, EngineLoopFrameOrderTest,
                         ::testing::Values(DestroyCase{"InUpdate", DestroyWay::InUpdate},
                                           DestroyCase{"InLateUpdate", DestroyWay::InLateUpdate},
                                           DestroyCase{"FromARoutineResumedAfterUpdate", DestroyWay::FromARoutine},
                                           DestroyCase{"FromWorkPostedToTheMainThread", DestroyWay::FromPostedWork},
                                           DestroyCase{"ByADelayThatFallsDue", DestroyWay::DelayDueNow}),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) { return info.param.name; });

namespace {

class EndOfFrameDestroyer : public MonoBehaviour {
 protected:
  void Start() override {
    StartCoroutine([](EndOfFrameDestroyer& self) -> Routine {
      co_await WaitForEndOfFrame{};
      Destroy(&self.gameObject());
    }(*this));
  }
};

// Notes at frame end whether the watched object still exists.
class FrameEndProbe final : public IEngineSystem {
 public:
  Ref<GameObject> watched;
  std::vector<bool> aliveAtRender;
  std::vector<bool> aliveAtFrameEnd;
  void OnRender() override { aliveAtRender.push_back(static_cast<bool>(watched)); }
  void OnFrameEnd() override { aliveAtFrameEnd.push_back(static_cast<bool>(watched)); }
};

}  // namespace

TEST(EngineLoopFrameOrder, WhatAnEndOfFrameRoutineDestroysIsGoneBeforeTheFrameEnds) {
  testsupport::TestWorld world({.frameSeconds = 0.02});
  FrameEndProbe probe;
  world.loop().AddSystem(&probe);
  GameObject& go = world.scene().CreateObject("doomed");
  go.AddComponent<EndOfFrameDestroyer>();
  probe.watched = Ref<GameObject>(go);

  world.Frames(2);

  // Drawn in the frame whose end destroys it, gone at that frame's end and never drawn again.
  EXPECT_EQ(probe.aliveAtRender, (std::vector<bool>{true, false}));
  EXPECT_EQ(probe.aliveAtFrameEnd, (std::vector<bool>{false, false}));
  world.loop().RemoveSystem(&probe);
}

namespace {

// A clock the test moves by hand; it says whether it stands for the wall.
class HandClock final : public IFrameClock {
 public:
  HandClock(bool followsWall, double* now) : followsWall_(followsWall), now_(now) {}
  double NextFrameSeconds() override {
    const double seconds = *now_ - last_;
    last_ = *now_;
    return seconds;
  }
  double RealtimeSeconds() const override { return *now_; }
  bool FollowsWall() const override { return followsWall_; }

 private:
  bool followsWall_ = false;
  double* now_ = nullptr;
  double last_ = 0.0;
};

// Reads realtimeSinceStartup, lets 60 ms pass on the clock (a long load), reads it again.
class SlowUpdate : public MonoBehaviour {
 public:
  double* now = nullptr;
  double before = -1.0;
  double after = -1.0;

 protected:
  void Update() override {
    before = Time::realtimeSinceStartupAsDouble();
    *now += 0.06;
    after = Time::realtimeSinceStartupAsDouble();
  }
};

struct RealtimeCase {
  std::string name;
  bool followsWall = false;
  double advanceWithinFrame = 0.0;
};

class EngineLoopRealtimeTest : public ::testing::TestWithParam<RealtimeCase> {};

}  // namespace

TEST_P(EngineLoopRealtimeTest, RealtimeSinceStartupAdvancesWithinAFrameOnlyOnTheWall) {
  double now = 0.0;
  {
    EngineLoop loop(std::make_unique<HandClock>(GetParam().followsWall, &now));
    auto& slow = loop.scene().CreateObject("slow").AddComponent<SlowUpdate>();
    slow.now = &now;
    now = 1.0;
    loop.RunFrame();

    EXPECT_DOUBLE_EQ(slow.before, 1.0);
    EXPECT_NEAR(slow.after - slow.before, GetParam().advanceWithinFrame, 1e-9);
    // The frame's own record stays the frame's start either way (timers and waits use it).
    EXPECT_DOUBLE_EQ(Time::MutableState().realtimeSinceStartup, 1.0);
  }
  // The loop's clock leaves with the loop.
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), Time::MutableState().realtimeSinceStartup);
}

INSTANTIATE_TEST_SUITE_P(Clocks, EngineLoopRealtimeTest,
                         ::testing::Values(RealtimeCase{"WallClockAdvances", true, 0.06},
                                           RealtimeCase{"SimulatedClockHoldsTheFrameStart", false, 0.0}),
                         [](const ::testing::TestParamInfo<RealtimeCase>& info) { return info.param.name; });

namespace {

// Notes its calls; may remove or add another system when it is called.
class NotingSystem final : public IEngineSystem {
 public:
  NotingSystem(std::string name, std::vector<std::string>& trace) : name_(std::move(name)), trace_(trace) {}

  void OnFrameStart() override { Act("start"); }
  void OnFixedStep(float) override { Act("step"); }

  EngineLoop* loop = nullptr;
  IEngineSystem* removes = nullptr;
  IEngineSystem* adds = nullptr;

 private:
  void Act(const std::string& hook) {
    trace_.push_back(name_ + "." + hook);
    if (removes != nullptr) loop->RemoveSystem(removes);
    if (adds != nullptr) loop->AddSystem(adds);
    removes = adds = nullptr;
  }

  std::string name_;
  std::vector<std::string>& trace_;
};

// The loop walks its systems without copying them, so changes made from inside a walk must
// still land as a copy would have had them, minus calls into a system already taken out.
TEST(EngineLoopSystemsTest, ASystemRemovedDuringAWalkIsNotCalledAndOneAddedWaitsForTheNextWalk) {
  std::vector<std::string> trace;
  EngineLoop loop(std::make_unique<FixedFrameClock>(0.02));
  NotingSystem a("a", trace), b("b", trace), c("c", trace);
  a.loop = &loop;
  loop.AddSystem(&a);
  loop.AddSystem(&b);
  a.removes = &b;
  a.adds = &c;

  loop.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "a.step", "c.step"}));

  trace.clear();
  loop.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "c.start", "a.step", "c.step"}));

  // Removed and added back within one walk: called once, in its new place.
  trace.clear();
  a.removes = &c;
  a.adds = &c;
  loop.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "a.step", "c.step"}));
}

}  // namespace
