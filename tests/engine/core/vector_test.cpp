/*
 * Pins down the arithmetic of the vector types with small hand-checkable values, covering both
 * ordinary results and edge cases such as zero vectors, factors out of range and bad indices. Most
 * checks use the vectors' own tolerant equality; lengths and angles, which go through roots and
 * trigonometry, are compared as floats with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/core/vector4.h"

namespace engine {
namespace {

TEST(Vector3, EqualityToleratesRoundingButNotRealDifferences) {
  // Floats near 3 lie about 2.4e-7 apart, so adding 1e-6 really gives a different number, and
  // equality has to come from the tolerance.
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3 + 1e-6f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3 + 1e-4f));
  EXPECT_EQ(Vector2(1, 2), Vector2(1 + 1e-6f, 2));
  EXPECT_NE(Vector2(1, 2), Vector2(1, 2.0001f));
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
  // The z component is 2 * 3 - 0 * 0 = 6, so the result keeps the product of the lengths and is
  // not normalised.
  EXPECT_EQ(Vector3::Cross(Vector3(2, 0, 0), Vector3(0, 3, 0)), Vector3(0, 0, 6));
}

TEST(Vector3, NormalizeGivesUnitLengthOrZeroForTinyVectors) {
  EXPECT_EQ(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0));
  // A vector this short has no dependable direction, so the result is zero instead of a blown-up
  // unit vector.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
  Vector3 v(0, 0, -7);
  v.Normalize();
  EXPECT_EQ(v, Vector3::back);
  EXPECT_EQ(Vector2(0, 5).normalized(), Vector2::up);
  EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero);
  EXPECT_FLOAT_EQ(Vector3(1, 2, 2).magnitude(), 3);
  // The difference is (0, 3, 4), whose length is 5.
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
}

// Lengths do not affect the angle, and a zero vector, which has no direction, gives 0 instead of
// NaN.
TEST(Vector3, AngleIsUnsignedDegreesAndSignedAngleFollowsTheAxis) {
  const struct {
    Vector3 from, to;
    float degrees;
  } cases[] = {{Vector3::right, Vector3::up, 90}, {Vector3::right, Vector3::left, 180},
               {Vector3::right, Vector3(1, 1, 0), 45}, {Vector3::right, Vector3(5, 0, 0), 0},
               {Vector3::zero, Vector3::up, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-3f) << c.from << " " << c.to;
  }
  // About up, turning from forward to right counts as positive. In 2D the positive turn runs from
  // right to up.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90, 1e-3f);
  EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(-1, 1)), 135, 1e-3f);
}

TEST(Vector3, ProjectionsAndReflection) {
  // The target need not have unit length: the dot product 10 over the squared length 25 gives 0.4,
  // and 0.4 * 5 = 2.
  EXPECT_EQ(Vector3::Project(Vector3(1, 2, 3), Vector3(0, 5, 0)), Vector3(0, 2, 0));
  EXPECT_EQ(Vector3::Project(Vector3(1, 2, 3), Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 2, 3), Vector3(0, 5, 0)), Vector3(1, 0, 3));
  // With a zero normal there is nothing to remove, so the vector comes back unchanged.
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 2, 3), Vector3::zero), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1));
}

TEST(Vector3, LerpClampsItsFactorAndLerpUnclampedExtrapolates) {
  Vector3 a(0, 0, 0), b(10, -10, 4);
  EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, -5, 2));
  // The start plus twice the difference: 0 + 2 * (10, -10, 4) = (20, -20, 8).
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2), Vector3(20, -20, 8));
  EXPECT_EQ(Vector2::Lerp(Vector2::zero, Vector2::one, 3), Vector2::one);
  EXPECT_EQ(Vector2::LerpUnclamped(Vector2::zero, Vector2::one, 3), Vector2(3, 3));
}

TEST(Vector3, MoveTowardsAndClampMagnitudeLimitLength) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
  // Only 1 unit remains and the step is 3, so the move stops on the target instead of overshooting
  // to 12.
  EXPECT_EQ(Vector3::MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3), Vector3(10, 0, 0));
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 4), 5), Vector2(0, 4));
  // The length is 10 and the limit 5, so each component is halved; the shorter vector below is
  // left alone.
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5), Vector3(0, 3, 4));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 1), 5), Vector3(0, 1, 1));
  EXPECT_EQ(Vector2::ClampMagnitude(Vector2(6, 8), 1), Vector2(0.6f, 0.8f));
}

TEST(Vector3, SlerpTurnsTheDirectionAndLerpsTheLength) {
  // The lengths 2 and 4 average to 3, while the direction covers half of the 90 degrees.
  Vector3 half = Vector3::Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f);
  EXPECT_NEAR(half.magnitude(), 3.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(half, Vector3::right), 45.0f, 1e-3f);
  EXPECT_NEAR(half.y, 0.0f, 1e-6f);
  EXPECT_EQ(Vector3::Slerp(Vector3::right, Vector3::forward, 2), Vector3::forward);
  // Opposite vectors still swing through a perpendicular.
  Vector3 opposite = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
  // Opposite vectors define no single plane of rotation, so only the length and the right angle
  // are checked, not which perpendicular was chosen.
  EXPECT_NEAR(opposite.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(opposite, Vector3::right), 0.0f, 1e-5f);
}

TEST(Vector3, RotateTowardsLimitsTurnAndLengthChange) {
  // The limits are separate: a quarter of PI allows 45 of the 90 degrees, and a length change of 0
  // keeps the length at 1 although the target's is 5.
  Vector3 turned = Vector3::RotateTowards(Vector3::forward, Vector3(5, 0, 0), Mathf::PI / 4, 0);
  EXPECT_EQ(turned, Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f)));
  Vector3 reached = Vector3::RotateTowards(Vector3::forward, Vector3(5, 0, 0), Mathf::PI, 100);
  EXPECT_EQ(reached, Vector3(5, 0, 0));
  // The turn completes, but the length may grow by only 1, from 1 to 2.
  Vector3 grown = Vector3::RotateTowards(Vector3::forward, Vector3(5, 0, 0), Mathf::PI, 1);
  EXPECT_EQ(grown, Vector3(2, 0, 0));
}

TEST(Vector3, ComponentWiseHelpers) {
  EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(1, 3, 3));
  EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(2, 5, 4));
  EXPECT_EQ(Vector2(2, 3) * Vector2(4, 5), Vector2(8, 15));
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
  EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12);
}

TEST(Vector3, IndexingReadsWritesAndRejectsBadIndices) {
  Vector3 v(1, 2, 3);
  v[2] = 9;
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v.z, 9);
  EXPECT_THROW(v[3], std::out_of_range);
  // Indices are signed, so a negative one has to be rejected as well as one past the end.
  EXPECT_THROW(Vector2()[-1], std::out_of_range);
  EXPECT_THROW(Vector4()[4], std::out_of_range);
}

TEST(Vector3, ConvertsToAndFromVector2AndVector4) {
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(Vector3(1, 2, 3).xy(), Vector2(1, 2));
  EXPECT_EQ(ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).xyz(), Vector3(1, 2, 3));
  // Without an explicit w the result has 0, which a translation matrix leaves unmoved; a point
  // needs the 1 passed above.
  EXPECT_EQ(Vector4(Vector3(1, 2, 3)).w, 0.0f);
}

TEST(Vector4, ArithmeticAndNormalisation) {
  Vector4 v(1, 2, 3, 4);
  EXPECT_FLOAT_EQ(Vector4::Dot(v, Vector4(1, 1, 1, 1)), 10);
  EXPECT_FLOAT_EQ(Vector4(2, 0, 0, 0).magnitude(), 2);
  EXPECT_NEAR(v.normalized().magnitude(), 1.0f, 1e-6f);
  // The factor 5 is clamped to 1, so the result is the end value.
  EXPECT_EQ(Vector4::Lerp(Vector4::zero, v, 5), v);
  EXPECT_EQ(v * 2 - v, v);
  EXPECT_EQ(-v + v, Vector4::zero);
}

}  // namespace
}  // namespace engine
