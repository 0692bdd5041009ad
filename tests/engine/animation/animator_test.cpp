/*
 * Drives an animator frame by frame through states, transitions and override controllers, and
 * reads the result from the angle of one arm bone. Most clips hold the arm at a constant angle, so
 * during a blend the angle shows the blend weight directly. The helpers build a two-slot
 * controller and swap clips into it by wrapping the installed controller in a new override, then
 * setting the slot number and the trigger. World frames last 0.02 s, so frame counts convert to
 * exact blend and clip times. Parameters are set after a controller is installed, because a new
 * controller resets them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// Path from the animator's object to the bone; it has to match the hierarchy built in SetUp.
constexpr const char* kArm = "Hips/Arm";

// A clip that holds the arm turned by `degrees` about z for `length` seconds.
std::shared_ptr<AnimationClip> HoldArm(const std::string& name, float degrees, float length = 1.0f, bool loop = true) {
  auto clip = std::make_shared<AnimationClip>(name);
  // Two equal keys give the same pose at every time between them; the second one is there to give
  // the clip its length.
  clip->SetRotationKeys(kArm, {{0.0f, Quaternion::Euler(0, 0, degrees)}, {length, Quaternion::Euler(0, 0, degrees)}});
  clip->SetLooping(loop);
  return clip;
}

// The body controller as the game's designer data has it: two slots with placeholder clips,
// "AnimNum" choosing the slot, "AnimTrigger" starting the blend, "AnimSpeed" scaling both.
std::shared_ptr<AnimatorController> TwoSlotController(float blendSeconds) {
  // Slot_A is added first and is the state the animator starts in. The placeholder clips have no
  // keys: they leave the arm alone, and their names are the handles by which an override replaces
  // them.
  auto controller = std::make_shared<AnimatorController>("Body");
  controller->AddParameter("AnimNum", AnimatorControllerParameterType::Int);
  controller->AddParameter("AnimTrigger", AnimatorControllerParameterType::Trigger);
  // The default of 1 keeps both states at normal speed until a test sets the parameter.
  controller->AddParameter("AnimSpeed", AnimatorControllerParameterType::Float).defaultFloat = 1.0f;
  controller->AddState("Slot_A", std::make_shared<AnimationClip>("PlaceHolder_A")).speedParameter = "AnimSpeed";
  controller->AddState("Slot_B", std::make_shared<AnimationClip>("PlaceHolder_B")).speedParameter = "AnimSpeed";
  auto& toB = controller->AddTransition("Slot_A", "Slot_B");
  // Both conditions must hold. The trigger says when to blend and AnimNum says where to, so a
  // trigger whose AnimNum names the slot already playing starts nothing.
  toB.AddCondition(AnimatorConditionMode::If, 0.0f, "AnimTrigger");
  toB.AddCondition(AnimatorConditionMode::Equals, 1.0f, "AnimNum");
  toB.duration = blendSeconds;
  auto& toA = controller->AddTransition("Slot_B", "Slot_A");
  toA.AddCondition(AnimatorConditionMode::If, 0.0f, "AnimTrigger");
  toA.AddCondition(AnimatorConditionMode::Equals, 0.0f, "AnimNum");
  toA.duration = blendSeconds;
  return controller;
}

// What the game's clip player does for every new clip: keep the running clip in its slot, put
// the new one in the other slot, install a fresh override and fire the blend into it.
void PlayThroughOverride(Animator& animator, const std::shared_ptr<AnimationClip>& clip, float speed = 1.0f) {
  // This is the slot last asked for, which need not be the state now playing: a second call before
  // the next frame already sees the number set by the first.
  const int now = animator.GetInteger("AnimNum");
  const int next = 1 - now;
  const auto current = animator.runtimeAnimatorController();
  // The current controller may itself be an override, so wrappers nest with each call. The
  // placeholder names still work as keys through all the layers.
  auto fresh = std::make_shared<AnimatorOverrideController>(current);
  // The order matches the order of the states, so AnimNum serves as index both here and in
  // animationClips().
  const char* slots[] = {"PlaceHolder_A", "PlaceHolder_B"};
  (*fresh)[slots[now]] = current->animationClips()[static_cast<std::size_t>(now)];
  (*fresh)[slots[next]] = clip;
  // The override goes in first. It shares the base controller, so the animator keeps its state and
  // parameters, and the lines below then change them for the next frame.
  animator.SetRuntimeAnimatorController(fresh);
  animator.SetInteger("AnimNum", next);
  animator.SetTrigger("AnimTrigger");
  animator.SetFloat("AnimSpeed", speed);
}

// Gives each test a fresh Body with Hips and Arm below it and an animator on Body that has no
// controller yet.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    body = &world.scene().CreateObject("Body");
    GameObject& hips = world.scene().CreateObject("Hips", &body->transform());
    arm = &world.scene().CreateObject("Arm", &hips.transform()).transform();
    animator = &body->AddComponent<Animator>();
  }

  // The angle has no sign, so a turn of -30 would read as 30; the clips here turn the arm by zero
  // or positive degrees.
  float ArmDegrees() const { return Quaternion::Angle(arm->localRotation(), Quaternion::identity); }

  testsupport::TestWorld world{{.frameSeconds = 0.02}};
  // Plain pointers to objects created in the world's scene; the fixture does not delete them.
  GameObject* body = nullptr;
  Transform* arm = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TheOverridePatternBlendsFromSlotToSlotOverTheTransition) {
  animator->SetRuntimeAnimatorController(TwoSlotController(0.2f));
  // Lets the animator settle in Slot_A, whose keyless placeholder leaves the arm at 0 degrees.
  world.Frames(3);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slot_A"));
  EXPECT_FLOAT_EQ(ArmDegrees(), 0.0f);

  const auto raise = HoldArm("Raise", 90.0f);
  PlayThroughOverride(*animator, raise);
  world.Frames(5);  // half of 0.2 s
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Slot_B"));
  // Five frames of 0.02 s are 0.1 s, half of the blend from 0 to 90 degrees. The frame in which
  // the transition starts already counts towards it.
  EXPECT_NEAR(ArmDegrees(), 45.0f, 0.01f);
  world.Frames(5);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slot_B"));
  EXPECT_NEAR(ArmDegrees(), 90.0f, 0.01f);

  // The slots alternate: the next clip goes into slot A while Raise keeps playing in B.
  const auto lower = HoldArm("Lower", 30.0f);
  PlayThroughOverride(*animator, lower);
  const auto clips = animator->runtimeAnimatorController()->animationClips();
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0], lower);
  EXPECT_EQ(clips[1], raise);
  world.Frames(5);
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Slot_A"));
  // Half-way from Raise at 90 to Lower at 30.
  EXPECT_NEAR(ArmDegrees(), 60.0f, 0.01f);
  world.Frames(5);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slot_A"));
  EXPECT_NEAR(ArmDegrees(), 30.0f, 0.01f);
  EXPECT_FALSE(animator->GetBool("AnimTrigger"));  // consumed by the transition
}

TEST_F(AnimatorTest, TwoPlaysInOneFrameLeaveTheSecondClipInTheSlotThatWasPlaying) {
  animator->SetRuntimeAnimatorController(TwoSlotController(0.2f));
  world.Frame();
  PlayThroughOverride(*animator, HoldArm("First", 90.0f));
  // The first call set AnimNum to 1, so this one takes slot B as current, keeps First there, puts
  // Second into slot A and sets AnimNum back to 0. When the frame runs, the way from Slot_A to
  // Slot_B finds the trigger set but AnimNum not equal to 1.
  PlayThroughOverride(*animator, HoldArm("Second", 20.0f));
  world.Frames(3);
  // The second call put its clip into slot A, which is still playing; no blend was due.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slot_A"));
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(animator->runtimeAnimatorController()->animationClips()[0]->name, "Second");
  // The full 20 degrees show that the clip was replaced under the running state without a blend.
  EXPECT_NEAR(ArmDegrees(), 20.0f, 0.01f);
}

TEST_F(AnimatorTest, AFreshOverrideKeepsTheStatesNormalisedTimeAndARunningBlend) {
  animator->SetRuntimeAnimatorController(TwoSlotController(0.4f));
  auto walk = std::make_shared<AnimationClip>("Walk");
  walk->SetCurve(kArm, "localEulerAngles.z", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 80.0f));
  walk->SetLooping(true);
  PlayThroughOverride(*animator, walk);
  world.Frames(30);  // 0.6 s: the 0.4 s blend is over, Walk is 0.3 of the way through
  ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slot_B"));
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);

  // A longer clip for the same slot: the state goes on from the same fraction of its clip.
  auto stride = std::make_shared<AnimationClip>("Stride");
  stride->SetCurve(kArm, "localEulerAngles.z", AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 40.0f));
  stride->SetLooping(true);
  auto fresh = std::make_shared<AnimatorOverrideController>(animator->runtimeAnimatorController());
  // The key is the placeholder's name, not Walk, although Walk is the clip now in that slot.
  fresh->SetClip("PlaceHolder_B", stride);
  animator->SetRuntimeAnimatorController(fresh);
  // Read before any frame runs, so it is the swap itself that must keep the fraction. In seconds
  // the state jumps from 0.6 of 2 to 1.2 of 4.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 4.0f);
  world.Frames(10);  // 0.2 s of a 4 s clip
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-4f);
  // 0.2 s of 4 s adds 0.05 to 0.3, and 0.35 of the way to 40 degrees is 14.
  EXPECT_NEAR(ArmDegrees(), 14.0f, 0.01f);

  // Installed half-way through a blend, the blend carries on where it was.
  PlayThroughOverride(*animator, HoldArm("Rest", 0.0f));
  // 0.2 s into a 0.4 s blend from Slot_B to Slot_A.
  world.Frames(10);
  ASSERT_TRUE(animator->IsInTransition(0));
  // Changes the clip of Slot_B, the state being left, and sets the trigger again. The checks come
  // before the next frame, so they see only the effect of installing the override.
  PlayThroughOverride(*animator, HoldArm("Rest again", 0.0f));
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesTheBonesToWhoeverMovesThem) {
  auto controller = std::make_shared<AnimatorController>("Pose");
  controller->AddState("Pose", HoldArm("Pose", 50.0f));
  animator->SetRuntimeAnimatorController(controller);
  world.Frame();
  EXPECT_NEAR(ArmDegrees(), 50.0f, 0.01f);

  animator->SetEnabled(false);
  // Written after disabling; while enabled, the animator would put its own 50 degrees back in the
  // next frame.
  arm->SetLocalRotation(Quaternion::Euler(0, 0, 10));
  arm->SetLocalPosition({0, 3, 0});
  world.Frames(5);
  EXPECT_NEAR(ArmDegrees(), 10.0f, 0.01f);
  EXPECT_EQ(arm->localPosition(), Vector3(0, 3, 0));

  animator->SetEnabled(true);
  world.Frame();
  EXPECT_NEAR(ArmDegrees(), 50.0f, 0.01f);
  // Only the rotation is animated; the position stays the bone's own.
  EXPECT_EQ(arm->localPosition(), Vector3(0, 3, 0));
}

TEST_F(AnimatorTest, ANewControllerStartsOverButAnOverrideOfTheSameOneDoesNot) {
  auto first = TwoSlotController(0.1f);
  animator->SetRuntimeAnimatorController(first);
  animator->SetInteger("AnimNum", 1);
  // No frame runs in this test, so Play and the controller changes must show their effect at once.
  animator->Play("Slot_B", 0, 0.25f);
  animator->SetRuntimeAnimatorController(std::make_shared<AnimatorOverrideController>(first));
  EXPECT_EQ(animator->GetInteger("AnimNum"), 1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slot_B"));

  // Built by the same helper with equal contents, yet a different object: what counts is which
  // base controller it is, not how it looks. AnimNum returns to its default 0 and the time to the
  // start.
  animator->SetRuntimeAnimatorController(TwoSlotController(0.1f));
  EXPECT_EQ(animator->GetInteger("AnimNum"), 0);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slot_A"));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, SpeedAndTheSpeedParameterScaleTime) {
  // With a blend of zero seconds the transition is a plain cut.
  animator->SetRuntimeAnimatorController(TwoSlotController(0.0f));
  PlayThroughOverride(*animator, HoldArm("Run", 0.0f, 2.0f), 2.0f);
  // The two factors multiply: 2 from AnimSpeed times 0.5 here is normal speed. The state's
  // speedMultiplier below reports the parameter's 2 alone.
  animator->speed = 0.5f;
  world.Frames(50);  // 1 s of game time, 1 s of clip time: half the 2 s clip
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speedMultiplier, 2.0f);
}

TEST_F(AnimatorTest, ExitTimeMovesOnWhenTheClipHasPlayed) {
  auto controller = std::make_shared<AnimatorController>("Attack");
  controller->AddState("Idle", HoldArm("Idle", 0.0f));
  // Does not loop, so the clip has an end at 0.5 s.
  controller->AddState("Attack", HoldArm("Attack", 90.0f, 0.5f, false));
  auto& back = controller->AddTransition("Attack", "Idle");
  back.hasExitTime = true;
  // Exit time is a fraction of the clip, so 1 means its end. With no condition added, it alone
  // decides when to leave.
  back.exitTime = 1.0f;
  back.duration = 0.0f;
  animator->SetRuntimeAnimatorController(controller);
  // Needed because the animator would otherwise begin in Idle, the state added first.
  animator->Play("Attack");
  world.Frames(24);  // 0.48 s of the 0.5 s clip
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
  EXPECT_NEAR(ArmDegrees(), 90.0f, 0.01f);
  // 26 frames make 0.52 s, just past the end of the clip.
  world.Frames(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_NEAR(ArmDegrees(), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, CrossFadeBlendsForTheGivenSeconds) {
  auto controller = std::make_shared<AnimatorController>("Fade");
  controller->AddState("Low", HoldArm("Low", 0.0f));
  controller->AddState("High", HoldArm("High", 80.0f));
  animator->SetRuntimeAnimatorController(controller);
  world.Frame();
  animator->CrossFadeInFixedTime("High", 0.4f);
  world.Frames(10);
  // 0.2 s of the 0.4 s fade, half-way from 0 to 80 degrees.
  EXPECT_NEAR(ArmDegrees(), 40.0f, 0.01f);
  // A state may also be named with its layer in front. Play drops the running fade immediately,
  // before the next frame.
  animator->Play("Base Layer.Low", 0, 0.0f);
  EXPECT_FALSE(animator->IsInTransition(0));
  world.Frame();
  EXPECT_NEAR(ArmDegrees(), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreReportedNotApplied) {
  animator->SetRuntimeAnimatorController(TwoSlotController(0.1f));
  animator->SetInteger("Missing", 3);
  animator->SetFloat("AnimNum", 2.0f);  // wrong type
  animator->Play("Nowhere");
  // One warning for each of the three calls above; the checks that follow show that none of them
  // changed anything.
  EXPECT_EQ(world.log().Messages(LogType::Warning).size(), 3u);
  EXPECT_FALSE(animator->HasParameter("Missing"));
  EXPECT_EQ(animator->GetInteger("AnimNum"), 0);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slot_A"));
}

// Each condition mode on its kind of parameter, as the transition from Idle to Go sees it.
struct ConditionCase {
  // Also becomes the last part of the test's name, so labels must be unique and use only letters,
  // digits or underscores.
  const char* label;
  AnimatorControllerParameterType type;
  AnimatorConditionMode mode;
  float threshold;
  float value;  // set as float, int (rounded) or bool (non-zero)
  bool taken;
};

// The animator fixture supplies the bones and the world, the parameter interface supplies
// GetParam().
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TakesTheTransitionExactlyWhenTheConditionHolds) {
  const ConditionCase& c = GetParam();
  auto controller = std::make_shared<AnimatorController>("Conditions");
  controller->AddParameter("P", c.type);
  controller->AddState("Idle", HoldArm("Idle", 0.0f));
  controller->AddState("Go", HoldArm("Go", 90.0f));
  // Duration and exit time stay at their defaults, so this also relies on a transition with
  // defaults finishing within the frames run below.
  controller->AddTransition("Idle", "Go").AddCondition(c.mode, c.threshold, "P");
  animator->SetRuntimeAnimatorController(controller);
  switch (c.type) {
    case AnimatorControllerParameterType::Float: animator->SetFloat("P", c.value); break;
    // The cast cuts off any fraction; the int rows use whole numbers, so they pass through
    // unchanged.
    case AnimatorControllerParameterType::Int: animator->SetInteger("P", static_cast<int>(c.value)); break;
    case AnimatorControllerParameterType::Bool: animator->SetBool("P", c.value != 0.0f); break;
    case AnimatorControllerParameterType::Trigger:
      // An unset trigger is simply one that was not touched since the controller was installed.
      if (c.value != 0.0f) animator->SetTrigger("P");
      break;
  }
  world.Frames(20);
  // Asks for the current state, which is Go only once the transition has finished, not while it
  // still blends.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Go"), c.taken);
}

// The rows pair values that meet a condition with values that miss it. Greater is strict: an int
// of 3 passes a threshold of 2, but 2 does not.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"BoolIfTrue", AnimatorControllerParameterType::Bool, AnimatorConditionMode::If, 0, 1, true},
                      ConditionCase{"BoolIfFalse", AnimatorControllerParameterType::Bool, AnimatorConditionMode::If, 0, 0, false},
                      ConditionCase{"BoolIfNot", AnimatorControllerParameterType::Bool, AnimatorConditionMode::IfNot, 0, 0, true},
                      ConditionCase{"TriggerSet", AnimatorControllerParameterType::Trigger, AnimatorConditionMode::If, 0, 1, true},
                      ConditionCase{"TriggerUnset", AnimatorControllerParameterType::Trigger, AnimatorConditionMode::If, 0, 0, false},
                      ConditionCase{"IntEquals", AnimatorControllerParameterType::Int, AnimatorConditionMode::Equals, 2, 2, true},
                      ConditionCase{"IntNotEquals", AnimatorControllerParameterType::Int, AnimatorConditionMode::Equals, 2, 3, false},
                      ConditionCase{"IntNotEqual", AnimatorControllerParameterType::Int, AnimatorConditionMode::NotEqual, 2, 3, true},
                      ConditionCase{"IntGreater", AnimatorControllerParameterType::Int, AnimatorConditionMode::Greater, 2, 3, true},
                      ConditionCase{"IntNotGreater", AnimatorControllerParameterType::Int, AnimatorConditionMode::Greater, 2, 2, false},
                      ConditionCase{"IntLess", AnimatorControllerParameterType::Int, AnimatorConditionMode::Less, 2, 1, true},
                      ConditionCase{"FloatGreater", AnimatorControllerParameterType::Float, AnimatorConditionMode::Greater, 0.5f, 0.6f, true},
                      ConditionCase{"FloatNotGreater", AnimatorControllerParameterType::Float, AnimatorConditionMode::Greater, 0.5f, 0.4f, false},
                      ConditionCase{"FloatLess", AnimatorControllerParameterType::Float, AnimatorConditionMode::Less, 0.5f, 0.4f, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
