/*
 * Pins down the rotation conventions of Quaternion: left-handed axes, Euler angles in degrees
 * applied z, then x, then y, and products that apply the right operand first. Most checks rotate
 * known vectors or measure the angle between two rotations, because q and -q describe the same
 * rotation and their components cannot be compared directly. The later tests cover the
 * interpolation functions, including clamping, unit length and the choice of the shorter way
 * round. Degenerate input such as zero vectors, parallel directions and gimbal lock has a defined
 * result here.
 */
#include "engine/core/quaternion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Same rotation, regardless of the sign ambiguity of quaternions.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float toleranceDegrees = 1e-2f) {
  EXPECT_LT(Quaternion::Angle(a, b), toleranceDegrees) << a << " vs " << b;
}

TEST(Quaternion, EulerRotatesBasisVectorsLeftHanded) {
  const struct {
    Vector3 euler, input, expected;
  } cases[] = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},  {{0, 90, 0}, Vector3::right, Vector3::back},
      {{0, -90, 0}, Vector3::forward, Vector3::left},  {{0, 180, 0}, Vector3::forward, Vector3::back},
      {{90, 0, 0}, Vector3::forward, Vector3::down},   {{90, 0, 0}, Vector3::up, Vector3::forward},
      {{0, 0, 90}, Vector3::right, Vector3::up},       {{0, 0, 90}, Vector3::up, Vector3::left},
      // Order matters: z, then x, then y.
      {{90, 90, 0}, Vector3::forward, Vector3::down},  {{0, 90, 90}, Vector3::up, Vector3::forward},
      {{90, 0, 90}, Vector3::right, Vector3::forward},
  };
  // Example of the order: for (0, 90, 90), z first takes up to left, then y takes left to forward.
  // With y first, up would stay put and end at left.
  for (const auto& c : cases) {
    EXPECT_EQ(Quaternion::Euler(c.euler) * c.input, c.expected) << "Euler" << c.euler << " * " << c.input;
  }
}

TEST(Quaternion, EulerComposesYOfXOfZ) {
  // Includes angles above 180, negative ones and an x of 89, close to where yaw and roll merge.
  const Vector3 angles[] = {{30, 45, 60}, {-20, 170, 5}, {89, -33, 120}, {200, 10, 300}};
  for (const Vector3& e : angles) {
    // The rightmost factor acts first, so z stands last in the product.
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) * Quaternion::AngleAxis(e.x, Vector3::right) *
                          Quaternion::AngleAxis(e.z, Vector3::forward);
    ExpectSameRotation(Quaternion::Euler(e), composed);
  }
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
  const struct {
    Vector3 in, expected;
  } cases[] = {
      {{30, 45, 60}, {30, 45, 60}},   {{-10, 0, 0}, {350, 0, 0}},      {{0, -90, 0}, {0, 270, 0}},
      {{10, 200, 300}, {10, 200, 300}}, {{80, 10, 20}, {80, 10, 20}}, {{0, 0, -1}, {0, 0, 359}},
      {{0, 0, 0}, {0, 0, 0}},         {{0, 360, 0}, {0, 0, 0}},
      // x past 90 comes back as the equivalent rotation with x inside [-90, 90].
      {{100, 0, 0}, {80, 180, 180}},
  };
  // The components are compared with no wraparound, so 359.999 where 0 is expected fails although
  // the rotation is nearly the same.
  for (const auto& c : cases) {
    Vector3 out = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_NEAR(out.x, c.expected.x, 1e-2f) << c.in;
    EXPECT_NEAR(out.y, c.expected.y, 1e-2f) << c.in;
    EXPECT_NEAR(out.z, c.expected.z, 1e-2f) << c.in;
  }
}

TEST(Quaternion, EulerAnglesRebuildTheSameRotationEverywhereIncludingGimbalLock) {
  // Steps of 15 hit x = -90 and 90 exactly, the two gimbal lock poses. The grid has 25 * 9 * 9 =
  // 2025 rotations, and ASSERT stops at the first bad one.
  for (float x = -180; x <= 180; x += 15) {
    for (float y = -180; y <= 180; y += 45) {
      for (float z = -180; z <= 180; z += 45) {
        Quaternion q = Quaternion::Euler(x, y, z);
        Vector3 e = q.eulerAngles();
        // The range is half open. A tiny negative angle can round to exactly 360 when 360 is added
        // in float, and that must come back as 0.
        for (float component : {e.x, e.y, e.z}) {
          ASSERT_GE(component, 0.0f) << x << " " << y << " " << z;
          ASSERT_LT(component, 360.0f) << x << " " << y << " " << z;
        }
        // Compares rotations, not angles: at x = 90 or -90, yaw and roll turn about the same axis,
        // so many triples give one rotation.
        ASSERT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 0.05f) << x << " " << y << " " << z << " -> " << e;
      }
    }
  }
}

TEST(Quaternion, LookRotationPointsForwardAlongTheGivenDirection) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
  // The length of the direction does not matter; only a zero vector has no direction, and it gives
  // identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3(0, 0, -3)), Quaternion::Euler(0, 180, 0));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);

  // Forward stays as it is, so the second argument alone decides the roll about it.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
  EXPECT_EQ(rolled * Vector3::up, Vector3::right);
  EXPECT_EQ(rolled * Vector3::forward, Vector3::forward);

  // Up not perpendicular to forward: forward is kept exactly, up is only a hint.
  Quaternion tilted = Quaternion::LookRotation(Vector3(1, 0, 1), Vector3(0, 1, 1));
  EXPECT_EQ(tilted * Vector3::forward, Vector3(1, 0, 1).normalized());
  EXPECT_NEAR(Vector3::Dot(tilted * Vector3::up, Vector3(1, 0, 1)), 0.0f, 1e-5f);
  // Taking forward's share out of the hint (0, 1, 1) leaves (-0.5, 1, 0.5), so up is perpendicular
  // to forward yet still points upwards.
  EXPECT_GT((tilted * Vector3::up).y, 0.0f);
}

TEST(Quaternion, LookRotationAlongUpStillFacesTheDirection) {
  // A direction parallel to up gives no sideways axis, since their cross product is zero. Another
  // axis has to step in.
  for (Vector3 direction : {Vector3::up, Vector3::down, Vector3(0, 7, 0)}) {
    Quaternion q = Quaternion::LookRotation(direction);
    // Also catches NaN from normalising a zero vector, as a comparison with NaN fails.
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    EXPECT_EQ(q * Vector3::forward, direction.normalized()) << direction;
  }
}

TEST(Quaternion, InverseUndoesARotation) {
  const Quaternion rotations[] = {Quaternion::Euler(30, 45, 60), Quaternion::AngleAxis(123, Vector3(1, 2, 3)),
                                  Quaternion::Euler(0, 180, 0)};
  const Vector3 point(3, -4, 5);
  for (const Quaternion& q : rotations) {
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity) << q;
    EXPECT_EQ(Quaternion::Inverse(q) * (q * point), point) << q;
  }
}

TEST(Quaternion, AngleAxisMatchesEulerAndToAngleAxisRecoversIt) {
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0));
  // The axis is normalised on the way in, so its length of 5 does not alter the angle.
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3(0, 5, 0)), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);

  Vector3 axisIn = Vector3(1, 2, 3).normalized();
  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(73, axisIn).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 73, 1e-3f);
  EXPECT_EQ(axis, axisIn);

  // An identity rotation has no axis of its own, but the axis held afterwards must still have unit
  // length.
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 0, 1e-3f);
  EXPECT_NEAR(axis.magnitude(), 1, 1e-6f);
}

TEST(Quaternion, FromToRotationTurnsFromOntoTo) {
  // The hard cases are parallel vectors of different length and exact opposites: their cross
  // product is zero, so it cannot supply an axis. The last pair is opposite and off the coordinate
  // axes.
  const struct {
    Vector3 from, to;
  } cases[] = {{Vector3::forward, Vector3::right},
               {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
               {Vector3::up, Vector3(0, 4, 0)},
               {Vector3::right, Vector3::left},
               {Vector3(0, 1, 1), Vector3(0, -1, -1)}};
  for (const auto& c : cases) {
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    // A rotation keeps length, so both sides are normalised before comparing.
    EXPECT_EQ(q * c.from.normalized(), c.to.normalized()) << c.from << " -> " << c.to;
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
  }
}

TEST(Quaternion, AngleMeasuresTheRotationBetweenInDegrees) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
  // The short way from 350 to 10 degrees is 20, not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20, 1e-3f);
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0, 1e-3f);
}

TEST(Quaternion, LerpClampsNormalisesAndTakesTheShortPath) {
  Quaternion a = Quaternion::identity;
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Quaternion::Lerp(a, b, 2), b);
  EXPECT_EQ(Quaternion::Lerp(a, b, -1), a);
  Quaternion half = Quaternion::Lerp(a, b, 0.5f);
  // The plain average of these two has squared length 0.854, so the result has to be normalised
  // again.
  EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-5f);
  ExpectSameRotation(half, Quaternion::Euler(0, 45, 0));

  // The same rotation as b with all signs flipped. Without flipping one input back, the halfway
  // point would be a yaw of -135 degrees instead of 45.
  Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
  ExpectSameRotation(Quaternion::Lerp(a, negatedB, 0.5f), Quaternion::Euler(0, 45, 0));
}

TEST(Quaternion, SlerpMovesAtConstantAngularSpeed) {
  Quaternion a = Quaternion::identity;
  Quaternion b = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f);
  // Normalised lerp would be about a degree off here.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-2f);
  EXPECT_EQ(Quaternion::Slerp(a, b, 3), b);
  // Past t = 1 the turn goes on at the same rate: twice 90 degrees is 180, which takes forward to
  // back.
  EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2) * Vector3::forward, Vector3::back);
  Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
  ExpectSameRotation(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f);
  // Nearly equal inputs take the lerp path and must still be unit length.
  Quaternion close = Quaternion::Slerp(a, Quaternion::Euler(0, 0.5f, 0), 0.5f);
  EXPECT_NEAR(Quaternion::Dot(close, close), 1.0f, 1e-5f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenDegrees) {
  Quaternion target = Quaternion::Euler(0, 90, 0);
  Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(step, target), 60, 1e-2f);
  // A step longer than the remaining 90 degrees stops at the target and does not overshoot.
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, target, 200), target);
}

TEST(Quaternion, ProductAppliesTheRightOperandFirst) {
  Quaternion yaw = Quaternion::Euler(0, 90, 0);
  Quaternion pitch = Quaternion::Euler(90, 0, 0);
  Vector3 v(1, 2, 3);
  EXPECT_EQ((yaw * pitch) * v, yaw * (pitch * v));
  // Pitch takes forward to down, which yaw leaves alone. In the swapped product yaw takes forward
  // to right, and pitch leaves right alone.
  EXPECT_EQ((yaw * pitch) * Vector3::forward, Vector3::down);
  EXPECT_EQ((pitch * yaw) * Vector3::forward, Vector3::right);
}

TEST(Quaternion, EqualityComparesByDotProduct) {
  // For unit quaternions the dot product is the cosine of half the angle between them: about 1 -
  // 1e-7 at 0.05 degrees and 1 - 1e-5 at 0.5. The tolerance lies between, so checks that need
  // finer precision use Angle.
  EXPECT_EQ(Quaternion::Euler(0, 90, 0), Quaternion::Euler(0, 90.05f, 0));
  EXPECT_NE(Quaternion::Euler(0, 90, 0), Quaternion::Euler(0, 90.5f, 0));
  EXPECT_EQ(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity);
  // A zero quaternion has no direction to keep; identity avoids a division by zero.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
}

}  // namespace
}  // namespace engine
