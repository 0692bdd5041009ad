// A steady frame of play takes nothing from the heap. This program replaces the global
// operator new to count, so it stands apart from the layers' test programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "tests/game/contestants/contestant_world.h"
#include "tests/support/watched_allocations.h"

namespace frame_allocations_test {
namespace {

using contestants_test::ContestantWorld;
using testsupport::g_watchedAllocations;
using testsupport::t_watching;
using marudo::AnimCategoryName;
using marudo::HumanAnimTypeName;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFramesPooled = false;
#else
constexpr bool kFramesPooled = true;
#endif

constexpr int kWarmFrames = 120;
constexpr int kSteadyFrames = 120;

// The red light's own pace: a doll that turns with a short routine every frame and waits
// through a routine it awaits, as the round's look does.
class Doll : public engine::MonoBehaviour {
 public:
  void Update() override {
    StopCoroutine(turn_);
    turn_ = StartCoroutine(Turn());
    if (!look_.IsRunning()) look_ = StartCoroutine(Look());
  }

 private:
  engine::Routine Turn() {
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
  }
  engine::Routine Hold(float seconds) {
    float elapsed = 0.0f;
    while (elapsed <= seconds) {
      co_await engine::NextFrame{};
      elapsed += 1.0f / 60.0f;
    }
  }
  engine::Routine Look() {
    co_await Hold(0.1f);
    co_await engine::WaitForSeconds{0.05f};
    co_await engine::WaitForEndOfFrame{};
  }

  engine::RoutineHandle turn_;
  engine::RoutineHandle look_;
};

struct SteadyCase {
  std::string name;
  bool needsFramePool = false;
  // Builds the scene; answers what to do before each frame (frame: the count from the start).
  std::function<std::function<void(int frame)>(ContestantWorld&)> build;
};

void PrintTo(const SteadyCase& c, std::ostream* out) { *out << c.name; }

class SteadyFrameAllocationTest : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyFrameAllocationTest, ASteadyFrameOfASmallSceneAllocatesNothing) {
  const SteadyCase& c = GetParam();
  if (c.needsFramePool && !kFramesPooled) GTEST_SKIP() << "routine frames come from the heap under AddressSanitizer";
  ContestantWorld cw;
  const std::function<void(int)> beforeFrame = c.build(cw);
  for (int frame = 0; frame < kWarmFrames; ++frame) {
    beforeFrame(frame);
    cw.world.Frame();
  }
  int worst = 0;
  for (int frame = kWarmFrames; frame < kWarmFrames + kSteadyFrames; ++frame) {
    const int before = g_watchedAllocations.load();
    t_watching = true;
    beforeFrame(frame);
    cw.world.Frame();
    t_watching = false;
    worst = std::max(worst, g_watchedAllocations.load() - before);
  }
  EXPECT_EQ(worst, 0) << "the most allocations made in one steady frame";
}

std::function<void(int)> ContestantsSwitchingClips(ContestantWorld& cw) {
  std::vector<marudo::SimpleAnimator*> animators;
  for (int i = 0; i < 3; ++i) animators.push_back(cw.MakeParticipant().human()->simpleAnimator());
  // Run and stand in turns, as the crowd does at a green light; a switch every few frames.
  return [animators](int frame) {
    for (std::size_t i = 0; i < animators.size(); ++i) {
      if ((frame + static_cast<int>(i)) % 4 != 0) continue;
      const bool run = ((frame + static_cast<int>(i)) / 4) % 2 == 0;
      animators[i]->PlayAnim(AnimCategoryName::Human, run ? HumanAnimTypeName::Run : HumanAnimTypeName::Idle, false, 1.0f);
    }
  };
}

std::function<void(int)> ADollTurningAndLooking(ContestantWorld& cw) {
  cw.world.scene().CreateObject("Doll").AddComponent<Doll>();
  return [](int) {};
}

// Balls that landed go one a frame, as after the shots. The warm frames destroy as many and
// then make the balls the steady frames destroy, so the engine has seen that many go before
// and has the room to keep their slots.
std::function<void(int)> BallsDestroyedOneAFrame(ContestantWorld& cw) {
  auto balls = std::make_shared<std::vector<engine::Ref<engine::GameObject>>>();
  engine::Scene& scene = cw.world.scene();
  auto make = [balls, &scene] {
    balls->clear();
    for (int i = 0; i < kSteadyFrames; ++i) {
      engine::GameObject& ball = scene.CreateObject("Ball");
      scene.CreateObject("Seam", &ball.transform());
      balls->emplace_back(&ball);
    }
  };
  make();
  return [balls, make](int frame) {
    if (engine::GameObject* ball = (*balls)[static_cast<std::size_t>(frame % kSteadyFrames)].get()) engine::Destroy(ball);
    if (frame == kWarmFrames - 1) make();
  };
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrameAllocationTest,
                         ::testing::Values(SteadyCase{"ContestantsSwitchingClips", true, ContestantsSwitchingClips},
                                           SteadyCase{"ADollTurningAndLooking", true, ADollTurningAndLooking},
                                           SteadyCase{"BallsDestroyedOneAFrame", false, BallsDestroyedOneAFrame}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace frame_allocations_test
