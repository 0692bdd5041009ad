/*
 * Runs EaseOverTime as a coroutine on a bare host and records each value handed to the apply
 * callback. StartCoroutine makes the first call itself, then each simulated frame makes one more
 * until the elapsed fraction passes 1 or the callback returns false. The fixture's fixed frame
 * length makes the fractions exact enough to list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/ease_over_time.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

class EaseHost : public MonoBehaviour {};

// Frames of 0.1 s: a 0.25 s change sees fractions 0, 0.4, 0.8 and 1.2.
class EaseOverTimeTest : public ::testing::Test {
 protected:
  testsupport::TestWorld world{{.frameSeconds = 0.1}};
  EaseHost& host = world.scene().CreateObject("host").AddComponent<EaseHost>();
  std::vector<float> seen;
};

}  // namespace

// The first step runs at the start, before any frame time has passed.
TEST_F(EaseOverTimeTest, StepsOncePerFrameThroughTheCurveAndEndsOnTheStepPastTheEnd) {
  // Both keys lie on a line of slope 2, so the curve doubles its input: 0.4 gives 0.8 and 0.8
  // gives 1.6.
  const AnimationCurve doubled{{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f, 2.0f}};
  RoutineHandle change = host.StartCoroutine(EaseOverTime(0.25f, &doubled, [this](float eased) { seen.push_back(eased); }));
  world.Frames(2);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 0.0f, 1e-5f);
  EXPECT_NEAR(seen[1], 0.8f, 1e-5f);
  EXPECT_NEAR(seen[2], 1.6f, 1e-5f);
  EXPECT_TRUE(change.IsRunning());
  world.Frames(3);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NEAR(seen[3], 2.0f, 1e-5f);  // fraction 1.2: held at the curve's end
  EXPECT_FALSE(change.IsRunning());
}

TEST_F(EaseOverTimeTest, WithoutACurveTheFractionItselfIsApplied) {
  host.StartCoroutine(EaseOverTime(0.25f, nullptr, [this](float eased) { seen.push_back(eased); }));
  world.Frames(5);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NEAR(seen[1], 0.4f, 1e-5f);
  EXPECT_NEAR(seen[2], 0.8f, 1e-5f);
  // With no curve to hold the end value, the last step overshoots to 1.2, so callbacks must accept
  // fractions above 1.
  EXPECT_NEAR(seen[3], 1.2f, 1e-5f);
}

TEST_F(EaseOverTimeTest, AChangeOfNoLengthTakesOneStepPastTheEnd) {
  RoutineHandle change = host.StartCoroutine(EaseOverTime(0.0f, nullptr, [this](float eased) { seen.push_back(eased); }));
  world.Frames(3);
  EXPECT_EQ(seen, std::vector<float>{2.0f});
  EXPECT_FALSE(change.IsRunning());
}

TEST_F(EaseOverTimeTest, AnApplyThatReturnsFalseEndsTheChangeAtOnce) {
  // The second call finds two values and returns false, stopping a change that would otherwise
  // last about 100 frames.
  RoutineHandle change = host.StartCoroutine(EaseOverTime(10.0f, nullptr, [this](float eased) {
    seen.push_back(eased);
    return seen.size() < 2;
  }));
  world.Frames(5);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(change.IsRunning());
}
