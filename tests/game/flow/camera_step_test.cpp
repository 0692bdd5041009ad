// The per-frame camera step, shake, field of view and shadow distance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "game/flow/camera_plan.h"
#include "game/flow/scene_plan.h"
#include "tests/game/support/game_test_world.h"
#include "tests/support/test_world.h"

namespace gametest {
namespace {

using marudo::CameraPlan;
using marudo::SceneName;
using marudo::ScenePlan;

// Compares axis by axis, so a failure shows which component is off. The tolerance applies to each
// axis, not to the distance.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Moves a camera plan in LateUpdate; made after the GameManager, so its LateUpdate runs after
// the GameManager's would.
class LatePlanMover final : public engine::MonoBehaviour {
 public:
  // Set by the test after the component is created; while it is empty, LateUpdate does nothing.
  engine::Ref<CameraPlan> plan;

 protected:
  void LateUpdate() override {
    // The frame number as x gives the plan a different place each frame, so a camera that copied
    // it too early would show the number of the frame before.
    if (plan) plan->transform().SetPosition({static_cast<float>(engine::Time::frameCount()), 0.0f, 0.0f});
  }
};

class CameraStepTest : public ::testing::Test {
 protected:
  ScenePlan& Plan(SceneName scene) { return *game.game().GetScenePlan(scene); }
  // An index outside the plan list throws instead of being clamped, unlike NowCameraPlan.
  CameraPlan& Camera(SceneName scene, int index) { return *Plan(scene).cameraPlans.at(static_cast<std::size_t>(index)); }
  int CameraCount(SceneName scene) { return static_cast<int>(Plan(scene).cameraPlans.size()); }
  testsupport::TestWorld& world() { return game.world(); }

  // Must be declared before camera, whose initialiser reads the scene from it.
  GameTestWorld game;
  engine::Camera* camera = game.scene().mainCamera.get();
};

TEST(ScenePlanTest, NowCameraPlanClampsAnyIndexIntoThePlanList) {
  testsupport::TestWorld world;
  engine::GameObject& planObject = world.scene().CreateObject("ScenePlan");
  auto& plan = planObject.AddComponent<ScenePlan>();
  EXPECT_EQ(plan.NowCameraPlan(), nullptr) << "a plan without cameras has none to give";
  for (int i = 0; i < 3; ++i) world.scene().CreateObject("Camera", &planObject.transform()).AddComponent<CameraPlan>();
  // The cameras were added as children after the plan was made, so the list has to be gathered
  // again before it is used.
  plan.RefreshCameraPlans();
  ASSERT_EQ(plan.cameraPlans.size(), 3u);

  struct Case {
    int index;
    int expected;
  };
  // With three cameras the valid range is 0 to 2: -5 gives camera 0, 3 and 1000 both give camera
  // 2.
  for (const Case c : {Case{-5, 0}, Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{1000, 2}}) {
    plan.nowCameraIndex = c.index;
    EXPECT_EQ(plan.NowCameraPlan(), plan.cameraPlans[static_cast<std::size_t>(c.expected)].get()) << "index " << c.index;
  }
  // Both values are made non-zero first, so the zeros afterwards can come only from
  // InitializeThisScenePlan.
  plan.nowCameraIndex = 2;
  plan.accumTime = 3.0f;
  plan.InitializeThisScenePlan();
  EXPECT_EQ(plan.nowCameraIndex, 0);
  EXPECT_EQ(plan.accumTime, 0.0f);
}

TEST_F(CameraStepTest, TapToStartSnapsTheCameraToThePlanAtTheClampedIndex) {
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  // On entering TapToStart, the camera in use is the one that the stage's plan names.
  const int stageCamera = game.stages().GetStagePlan(marudo::StageName::Mugungwha)->cameraIndexToUse;
  EXPECT_EQ(camera->transform().position(), Camera(SceneName::TapToStart, stageCamera).transform().position());

  // Apart, so that a wrong index cannot land on a camera at the same spot.
  const int last = CameraCount(SceneName::TapToStart) - 1;
  ASSERT_GE(last, 1);
  for (int i = 0; i <= last; ++i) Camera(SceneName::TapToStart, i).transform().SetPosition({i * 10.0f, 5.0f, -10.0f});
  struct Case {
    int index;
    int used;
  };
  // One index beyond each end of the list. With four cameras, for example, 10 is used as 3 and -2
  // as 0.
  for (const Case c : {Case{last + 7, last}, Case{-2, 0}}) {
    Plan(SceneName::TapToStart).nowCameraIndex = c.index;
    // A single frame is enough because this scene sets the camera straight onto the plan, without
    // blending.
    world().Frame();
    const CameraPlan& used = Camera(SceneName::TapToStart, c.used);
    EXPECT_EQ(camera->transform().position(), used.transform().position()) << "index " << c.index;
    EXPECT_NEAR(engine::Quaternion::Angle(camera->transform().rotation(), used.transform().localRotation()), 0.0f, 1e-3f);
  }
}

// Each frame the camera covers the fraction speed / 60 of what is left to the target. A speed of
// 3, for example, gives 0.05, so it moves 5% of the remaining way and slows down as it gets
// closer.
TEST_F(CameraStepTest, InGameTheCameraBlendsByRateTimesFrameTimeTowardsTheRoundsAim) {
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  game.Tap(GameTestWorld::kFreeSpot);
  ASSERT_TRUE(game.InScene(SceneName::InGame_Mugungwha));
  // The lead is added to the plan's position to form the target. It has no part in the rotation,
  // which blends towards the plan's own rotation at a separate speed.
  game.Round()->cameraLead = engine::Vector3(0.0f, 3.0f, 7.0f);
  // The round's first step uses the scene's first camera.
  ASSERT_EQ(Plan(SceneName::InGame_Mugungwha).nowCameraIndex, 0);
  const CameraPlan& plan = Camera(SceneName::InGame_Mugungwha, 0);

  for (int frame = 0; frame < 3; ++frame) {
    // Read again on every pass, because each blend starts from where the last one left the camera.
    const engine::Vector3 from = camera->transform().position();
    const engine::Quaternion fromRotation = camera->transform().rotation();
    world().Frame();
    const float k = plan.cameraPosSpeed / 60.0f;
    const engine::Vector3 target = plan.transform().position() + engine::Vector3(0.0f, 3.0f, 7.0f);
    ExpectNear(camera->transform().position(), from + (target - from) * k);
    const engine::Quaternion expected = engine::Quaternion::Lerp(fromRotation, plan.transform().localRotation(),
                                                                 plan.cameraRotSpeed / 60.0f);
    EXPECT_NEAR(engine::Quaternion::Angle(camera->transform().rotation(), expected), 0.0f, 1e-2f);
  }
  // Three frames come from the loop above and two had already been counted before it, which makes
  // 5/60 s.
  EXPECT_NEAR(Plan(SceneName::InGame_Mugungwha).accumTime, 3.0f / 60.0f + 2.0f / 60.0f, 1e-4f)
      << "counted from the frame the scene was entered";
}

TEST_F(CameraStepTest, InitializeKeepsTheCameraWhereItIsAndResetsItsRotation) {
  // Placed before the first frame runs, so the Initialize scene meets a camera that is neither at
  // the origin nor unrotated.
  camera->transform().SetPosition({4.0f, 5.0f, 6.0f});
  camera->transform().SetRotation(engine::Quaternion::Euler(10.0f, 20.0f, 30.0f));
  world().Frames(3);
  ASSERT_TRUE(game.InScene(SceneName::Initialize));
  EXPECT_EQ(camera->transform().position(), engine::Vector3(4.0f, 5.0f, 6.0f));
  EXPECT_NEAR(engine::Quaternion::Angle(camera->transform().rotation(), engine::Quaternion::identity), 0.0f, 1e-3f);
}

TEST_F(CameraStepTest, ManualControlLeavesTheCameraAlone) {
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  // Without this flag, the step would put the camera back onto the plan within the first of the
  // five frames.
  game.game().isCameraManualControl = true;
  camera->transform().SetPosition({-50.0f, 0.0f, 0.0f});
  world().Frames(5);
  EXPECT_EQ(camera->transform().position(), engine::Vector3(-50.0f, 0.0f, 0.0f));
}

TEST_F(CameraStepTest, TheCameraStepFollowsEveryLateUpdateOfTheFrame) {
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  // Created after the game has settled, which places its LateUpdate behind the GameManager's. The
  // camera can match only if its step waits for all LateUpdates.
  auto& mover = world().scene().CreateObject("LatePlanMover").AddComponent<LatePlanMover>();
  mover.plan = engine::Ref<CameraPlan>(Plan(SceneName::TapToStart).NowCameraPlan());
  for (int i = 0; i < 3; ++i) {
    world().Frame();
    // Exact equality works because TapToStart copies the position instead of easing towards it.
    EXPECT_EQ(camera->transform().position().x, static_cast<float>(engine::Time::frameCount()));
  }
}

TEST_F(CameraStepTest, ShakeOffsetsByItsRadiusAndEndsAtExactlyZero) {
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  game.game().CameraShake(0.1f, 0.15f);
  // The offset is already there when CameraShake returns, before any frame has run.
  EXPECT_NEAR(game.game().cameraShakeOffset.magnitude(), 0.1f, 1e-5f);
  // Eight frames last 0.133 s, just inside the 0.15 s shake. The direction may change, but the
  // length has to stay at the radius on each of them.
  for (int frame = 0; frame < 8; ++frame) {
    world().Frame();
    EXPECT_NEAR(game.game().cameraShakeOffset.magnitude(), 0.1f, 1e-5f) << "frame " << frame;
  }
  world().Seconds(0.2);
  // Checked without tolerance, since any remainder would stay on the camera after the shake has
  // ended.
  EXPECT_EQ(game.game().cameraShakeOffset.x, 0.0f);
  EXPECT_EQ(game.game().cameraShakeOffset.y, 0.0f);
  EXPECT_EQ(game.game().cameraShakeOffset.z, 0.0f);
  EXPECT_FALSE(game.game().nowCameraShakingRoutine.IsRunning());
}

// The first shake would last 10 s at radius 0.5. If it were still running next to the second, the
// radius would not settle at 0.03 and the offset would not be zero after 0.3 s.
TEST_F(CameraStepTest, ANewShakeReplacesTheRunningOne) {
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  game.game().CameraShake(0.5f, 10.0f);
  world().Frames(3);
  game.game().CameraShake(0.03f, 0.1f);
  world().Frames(2);
  EXPECT_NEAR(game.game().cameraShakeOffset.magnitude(), 0.03f, 1e-5f);
  world().Seconds(0.3);
  EXPECT_EQ(game.game().cameraShakeOffset, engine::Vector3::zero) << "the long shake was stopped";
}

// From 0 towards 50, a fifth of the gap is 10. From 10 the gap is 40, a fifth of that is 8, and so
// the second frame gives 18, although it lasts fifteen times as long as the first.
TEST_F(CameraStepTest, ShadowDistanceEasesByAFixedFifthPerFrameWhateverTheFrameTime) {
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  Plan(SceneName::TapToStart).NowCameraPlan()->shadowMaxDist = 50;
  engine::RenderSettings::shadowDistance = 0.0f;
  world().Frame();
  EXPECT_FLOAT_EQ(engine::RenderSettings::shadowDistance, 10.0f);
  world().clock().SetFrameSeconds(0.25);
  world().Frame();
  EXPECT_FLOAT_EQ(engine::RenderSettings::shadowDistance, 18.0f);
}

TEST_F(CameraStepTest, DynamicFieldOfViewEasesTowardsTheStandardPlusThePlansOffset) {
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  // With the switch off, the plan's offset and speed must have no effect, so the view stays at 30.
  game.game().useDynamicFov = false;
  CameraPlan& plan = *Plan(SceneName::TapToStart).NowCameraPlan();
  plan.fovOffset = 10.0f;
  plan.fovSpeed = 3.0f;
  camera->fieldOfView = 30.0f;
  world().Frame();
  EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f) << "off unless asked for";

  game.game().useDynamicFov = true;
  EXPECT_TRUE(plan.UsingDynamicFov());
  world().Frame();
  // The target of 70 is the standard 60 plus the offset of 10. At speed 3 one frame covers 3/60 of
  // the gap of 40, so the view goes from 30 to 32.
  EXPECT_NEAR(camera->fieldOfView, 30.0f + (70.0f - 30.0f) * (3.0f / 60.0f), 1e-4f);
}

// The vertical angle is 2 * atan(tan(horizontal / 2) / aspect). For 90 degrees at aspect 2 that is
// 2 * atan(0.5), about 53.13. At aspect 1 the angle is unchanged, and below 1 the vertical angle
// is the larger one.
TEST(GameManagerFovTest, VerticalFieldOfViewFollowsTheAspectRatio) {
  struct Case {
    float horizontal;
    float aspect;
    float vertical;
  };
  for (const Case c : {Case{90.0f, 1.0f, 90.0f}, Case{90.0f, 2.0f, 53.130102f}, Case{60.0f, 0.5f, 98.2132f}}) {
    EXPECT_NEAR(marudo::GameManager::CalcVertivalFOV(c.horizontal, c.aspect), c.vertical, 1e-3f)
        << c.horizontal << " at " << c.aspect;
  }
}

}  // namespace
}  // namespace gametest
