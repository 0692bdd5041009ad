/*
 * Checks a keyframe curve by evaluating it at times whose results can be worked out by hand. The
 * first tests cover evaluation: exact values at keys, held ends, Hermite segments, steps and
 * curves with fewer than two keys. The later ones cover editing the key list and the ready-made
 * shapes, which are judged by sample values, symmetry and monotonic growth.
 */
#include "engine/core/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// Times outside the keys return the nearest end's value; nothing is extrapolated or repeated.
TEST(AnimationCurve, HitsKeyValuesExactlyAndHoldsTheEnds) {
  AnimationCurve curve{Keyframe(0, 1), Keyframe(1, 3), Keyframe(4, -2)};
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(4), -2);
  EXPECT_FLOAT_EQ(curve.Evaluate(-10), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(100), -2);
}

// Keyframe takes time, value, in tangent, out tangent. Tangents are slopes, so they are scaled by
// the segment length of 2. At time 1, halfway, the weights are 0.5 for each value and 0.125 and
// -0.125 for the tangents: 0.5 * 4 + 0.125 * 2 * 1 - 0.125 * 2 * 3 = 1.5.
TEST(AnimationCurve, InterpolatesWithHermiteUsingOutTangentLeftAndInTangentRight) {
  // The unused tangents are set to values that would change the result if they were read.
  AnimationCurve curve{Keyframe(0, 0, 50, 1), Keyframe(2, 4, 3, -50)};
  const struct {
    float time, value;
  } cases[] = {{1.0f, 1.5f}, {0.5f, 0.625f}, {1.5f, 2.625f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << c.time;
  }
}

// An infinite out tangent holds the left key's value up to the next key, where the new value
// applies at once. Fed into the Hermite formula it would give infinity or NaN.
TEST(AnimationCurve, InfiniteTangentSteps) {
  AnimationCurve curve{Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5)};
  EXPECT_FLOAT_EQ(curve.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 5);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  AnimationCurve single{Keyframe(2, 7)};
  EXPECT_FLOAT_EQ(single.Evaluate(-1), 7);
  EXPECT_FLOAT_EQ(single.Evaluate(5), 7);
}

// The constructor sorts its keys, and AddKey returns the index at which the new key landed. A time
// that is already taken gives -1 and leaves the old key alone, so time 2 keeps its value 20.
TEST(AnimationCurve, KeepsKeysSortedAndRejectsDuplicateTimes) {
  AnimationCurve curve{Keyframe(2, 20), Keyframe(0, 0)};
  EXPECT_EQ(curve.keys.front().time, 0);
  EXPECT_EQ(curve.AddKey(1, 10), 1);
  EXPECT_EQ(curve.AddKey(Keyframe(3, 30)), 3);
  EXPECT_EQ(curve.AddKey(2, 99), -1);
  ASSERT_EQ(curve.length(), 4);
  for (int i = 0; i < curve.length(); ++i) {
    EXPECT_EQ(curve.keys[i].time, static_cast<float>(i));
    EXPECT_EQ(curve.keys[i].value, 10.0f * i);
  }
  curve.RemoveKey(1);
  // An index past the end is ignored, so only the key at time 1 is gone.
  curve.RemoveKey(17);
  EXPECT_EQ(curve.length(), 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 20);
}

TEST(AnimationCurve, BuildersProduceTheirShapes) {
  // The arguments are start time, start value, end time, end value. The slope here is (6 - 2) / (3
  // - 1) = 2, so time 2.75 gives 2 + 1.75 * 2 = 5.5.
  AnimationCurve line = AnimationCurve::Linear(1, 2, 3, 6);
  EXPECT_FLOAT_EQ(line.Evaluate(2), 4);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3);
  EXPECT_FLOAT_EQ(line.Evaluate(2.75f), 5.5f);
  AnimationCurve constant = AnimationCurve::Constant(0, 5, 3);
  EXPECT_FLOAT_EQ(constant.Evaluate(2.2f), 3);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 10);
  // Flat at both ends, the curve follows 3u² - 2u³. Time 0.5 is u = 0.25, which gives 0.15625 of
  // the height 10.
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 1.5625f);
  EXPECT_FLOAT_EQ(ease.Evaluate(1), 5);
}

TEST(AnimationCurve, NamedShapesOnTheUnitInterval) {
  const AnimationCurve easeIn = AnimationCurve::EaseIn();
  const AnimationCurve easeOut = AnimationCurve::EaseOut();
  const AnimationCurve easeInOut = AnimationCurve::EaseInOutCurve();
  const AnimationCurve mountain = AnimationCurve::Mountain();
  const AnimationCurve valley = AnimationCurve::MountainReverse();

  EXPECT_LT(easeIn.Evaluate(0.25f), 0.25f);
  EXPECT_GT(easeOut.Evaluate(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(easeIn.Evaluate(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(easeOut.Evaluate(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(easeInOut.Evaluate(0.5f), 0.5f);
  EXPECT_LT(easeInOut.Evaluate(0.05f), 0.05f);
  EXPECT_GT(easeInOut.Evaluate(0.95f), 0.95f);

  EXPECT_FLOAT_EQ(mountain.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(mountain.Evaluate(0.5f), 1);
  EXPECT_FLOAT_EQ(mountain.Evaluate(1), 0);
  EXPECT_FLOAT_EQ(valley.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(valley.Evaluate(0.5f), 0);
  EXPECT_FLOAT_EQ(valley.Evaluate(1), 1);

  float previousIn = 0, previousOut = 0, previousInOut = 0;
  // Repeated addition of 0.05 is inexact, so the loop may not land on 1 itself; the end values of
  // mountain and valley are checked separately above.
  for (float t = 0.05f; t <= 1.0f; t += 0.05f) {
    EXPECT_GE(easeIn.Evaluate(t), previousIn) << t;
    EXPECT_GE(easeOut.Evaluate(t), previousOut) << t;
    EXPECT_GE(easeInOut.Evaluate(t), previousInOut) << t;
    previousIn = easeIn.Evaluate(t);
    previousOut = easeOut.Evaluate(t);
    previousInOut = easeInOut.Evaluate(t);
    EXPECT_NEAR(mountain.Evaluate(t), mountain.Evaluate(1 - t), 1e-5f) << t;
    EXPECT_NEAR(mountain.Evaluate(t) + valley.Evaluate(t), 1, 1e-5f) << t;
    EXPECT_GE(mountain.Evaluate(t), 0);
    EXPECT_LE(mountain.Evaluate(t), 1);
  }
}

}  // namespace
}  // namespace engine
