/*
 * Checks how an animation clip turns keys and curves into local positions and rotations of a small
 * bone tree, Body with Hips and Head below it. The fixture builds the tree in a test world; a test
 * then fills a clip, samples it on the root at chosen times and reads the bone back. Bones are
 * addressed by their path below the root, so "Hips/Head" reaches the head.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

class AnimationClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = &world.scene().CreateObject("Body");
    GameObject& hips = world.scene().CreateObject("Hips", &root->transform());
    head = &world.scene().CreateObject("Head", &hips.transform()).transform();
    // The odd x of 0.25 lets a test see whether sampling overwrote an axis that has no keys.
    head->SetLocalPosition({0.25f, 1.0f, 0.0f});
  }

  testsupport::TestWorld world;
  GameObject* root = nullptr;
  Transform* head = nullptr;
};

TEST_F(AnimationClipTest, SamplingGivesTheKeyedPoseAndBlendsBetweenKeys) {
  AnimationClip nod("Nod");
  nod.SetRotationKeys("Hips/Head", {{0.0f, Quaternion::identity}, {1.0f, Quaternion::Euler(90, 0, 0)}});
  // Rotation keys end at 1 s and position keys at 2 s, so the clip's length has to come from the
  // latest key of either track.
  nod.SetPositionKeys("Hips/Head", {{0.0f, {0, 1, 0}}, {1.0f, {0, 2, 0}}, {2.0f, {0, 2, 4}}});
  EXPECT_FLOAT_EQ(nod.length(), 2.0f);

  struct Sample {
    float time;
    float degrees;
    Vector3 position;
  };
  // At 1.5 s the rotation holds its last key while z is half-way from 0 to 4. The times 5 and -1
  // lie outside the clip and must give the last and first pose.
  const Sample samples[] = {{0.0f, 0.0f, {0, 1, 0}}, {0.5f, 45.0f, {0, 1.5f, 0}}, {1.0f, 90.0f, {0, 2, 0}},
                            {1.5f, 90.0f, {0, 2, 2}}, {5.0f, 90.0f, {0, 2, 4}}, {-1.0f, 0.0f, {0, 1, 0}}};
  for (const Sample& s : samples) {
    nod.SampleAnimation(*root, s.time);
    EXPECT_NEAR(Quaternion::Angle(head->localRotation(), Quaternion::identity), s.degrees, 1e-2f) << s.time;
    EXPECT_NEAR(Vector3::Distance(head->localPosition(), s.position), 0.0f, 1e-4f) << s.time;
  }
  // The loop ended on the sample at -1 s, so the half-way pose has to be sampled again.
  nod.SampleAnimation(*root, 0.5f);
  EXPECT_EQ(head->localRotation(), Quaternion::Euler(45, 0, 0));
}

TEST_F(AnimationClipTest, AxesWithoutKeysAreLeftToTheBone) {
  AnimationClip bob("Bob");
  bob.SetCurve("Hips/Head", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 3.0f));
  head->SetLocalRotation(Quaternion::Euler(0, 30, 0));
  bob.SampleAnimation(*root, 1.0f);
  EXPECT_EQ(head->localPosition(), Vector3(0.25f, 3.0f, 0.0f));
  EXPECT_EQ(head->localRotation(), Quaternion::Euler(0, 30, 0));
}

TEST_F(AnimationClipTest, LoopingClipsWrapAndOthersHoldTheirEnd) {
  AnimationClip swing("Swing");
  // An empty path means the sampled root itself.
  swing.SetCurve("", "m_LocalPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f));
  EXPECT_FLOAT_EQ(swing.WrapTime(2.5f), 2.0f);
  swing.SetLooping(true);
  EXPECT_FLOAT_EQ(swing.WrapTime(2.5f), 0.5f);
  EXPECT_FLOAT_EQ(swing.WrapTime(-0.5f), 1.5f);
  // 4.5 s wraps to 0.5 s of the 2 s clip, a quarter of the way from 0 to 4.
  swing.SampleAnimation(*root, 4.5f);
  EXPECT_FLOAT_EQ(root->transform().localPosition().x, 1.0f);
  // Ping-pong runs backwards after the end: 2.5 s is 0.5 s past 2, which gives 1.5.
  swing.wrapMode = WrapMode::PingPong;
  EXPECT_FLOAT_EQ(swing.WrapTime(2.5f), 1.5f);
}

TEST_F(AnimationClipTest, QuaternionAndEulerCurvesDriveRotation) {
  AnimationClip turn("Turn");
  turn.SetCurve("Hips/Head", "localEulerAngles.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 60.0f));
  turn.SampleAnimation(*root, 0.5f);
  EXPECT_EQ(head->localRotation(), Quaternion::Euler(0, 30, 0));

  AnimationClip raw("Raw");
  const Quaternion target = Quaternion::Euler(0, 0, 90);
  // The four components arrive as separate curves, z and w first, and must be combined into one
  // rotation whatever their order.
  raw.SetCurve("Hips/Head", "localRotation.z", AnimationCurve::Constant(0.0f, 1.0f, target.z));
  raw.SetCurve("Hips/Head", "localRotation.w", AnimationCurve::Constant(0.0f, 1.0f, target.w));
  raw.SetCurve("Hips/Head", "localRotation.x", AnimationCurve::Constant(0.0f, 1.0f, 0.0f));
  raw.SetCurve("Hips/Head", "localRotation.y", AnimationCurve::Constant(0.0f, 1.0f, 0.0f));
  raw.SampleAnimation(*root, 0.3f);
  EXPECT_EQ(head->localRotation(), target);
}

TEST_F(AnimationClipTest, UnknownPropertiesAndMissingBonesAreHarmless) {
  testsupport::LogCapture log;
  AnimationClip clip("Odd");
  clip.SetCurve("Hips/Head", "color.r", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_TRUE(clip.empty());
  EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);
  // Unlike the rejected curve above, this key is meant for a bone the tree lacks, so it is the
  // sampling that has to cope.
  clip.AddRotationKey("No/Such/Bone", 0.0f, Quaternion::Euler(10, 0, 0));
  clip.SampleAnimation(*root, 0.0f);
  EXPECT_EQ(head->localRotation(), Quaternion::identity);
}

}  // namespace
