/*
 * Checks the Mathf helpers against worked values, mostly through small tables whose failing row is
 * printed with the message. The functions are pure except SmoothDamp, which reads and updates a
 * velocity the caller keeps between frames, so its tests simulate runs of frames. Floats are
 * compared with a tolerance, except where the result must be exact.
 */
#include "engine/core/mathf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Shared by three tests, and t changes meaning with them: the blend factor for Lerp, the value to
// locate for InverseLerp, the largest step for MoveTowards.
struct LerpCase {
  float a, b, t, expected;
};

TEST(Mathf, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
  const LerpCase cases[] = {{0, 10, 2, 10}, {0, 10, -1, 0}, {0, 10, 0.25f, 2.5f}, {10, 0, 0.25f, 7.5f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  }
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, -1), -10);
}

TEST(Mathf, InverseLerpIsClampedAndZeroForAnEmptyRange) {
  // A reversed range works too: (2.5 - 10) / (0 - 10) = 0.75. The last row has equal ends and must
  // give 0, not a division by zero.
  const LerpCase cases[] = {{0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {0, 10, 20, 1}, {0, 10, -3, 0}, {5, 5, 5, 0}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  }
}

TEST(Mathf, MoveTowardsStepsByMaxDeltaAndNeverOvershoots) {
  // From 9 a step of 3 would reach 12, so it stops at 10; the last row does the same going down.
  const LerpCase cases[] = {{0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 4, 6}, {1, -1, 5, -1}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.t), c.expected) << c.a << " -> " << c.b;
  }
}

TEST(Mathf, AngleHelpersTakeTheShortWayRound) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
  // 540 wraps to 180, and a half turn is reported as +180, not -180.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(720, -30), -30);
  // The result is not wrapped: 350 plus half of the 20 degree difference is 360. With factor 3
  // clamped to 1 it is 370.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 3), 370);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // Once the target is within reach it is returned as given, so this is 10 and not the equivalent
  // 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(Mathf, RoundingRoundsHalfToEven) {
  const struct {
    float in;
    int expected;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {-0.5f, 0},
               {1.5f, 2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {7.0f, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.expected) << c.in;
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.expected)) << c.in;
  }
  // Floor and ceil follow the number line, not the distance from zero, hence -2 and -1 for -1.5.
  EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
  EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(Mathf, ApproximatelyScalesItsToleranceWithMagnitude) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // The same 0.5 would be far too much near 1; at a million it is within tolerance, while 2 is
  // not.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
  // Around zero a relative tolerance would shrink to nothing, so a tiny absolute one remains: it
  // admits Epsilon but not 1e-30.
  EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, ClampAndMinMaxHandleBothTypesAndLists) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 0.0f, 3.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
  EXPECT_FLOAT_EQ(Mathf::Max({3.0f, -1.0f, 2.0f}), 3.0f);
  EXPECT_EQ(Mathf::Max({4, 9, 2}), 9);
  // The list type is spelled out because empty braces give no element type to pick an overload by.
  // An empty list yields 0.
  EXPECT_FLOAT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(Mathf, RepeatAndPingPongWrapIntoTheirRange) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
  // Negative input wraps upward into the range, and the length itself wraps to 0, so the upper end
  // is never returned here.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::Repeat(3, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::PingPong(1, 3), 1);
  // Past 3 the value turns back: 4 gives 3 - 1 = 2, and 6 completes the round trip at 0.
  EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::PingPong(6, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 3), 1);
}

TEST(Mathf, SmoothStepEasesBetweenEndsAndClamps) {
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  // The cubic 3t² - 2t³ at 0.25 is 0.1875 - 0.03125 = 0.15625, scaled by 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(4, 8, -1), 4);
}

TEST(Mathf, SmoothDampApproachesTheTargetWithoutOvershooting) {
  float position = 0.0f;
  float velocity = 0.0f;
  float previous = position;
  for (int frame = 0; frame < 300; ++frame) {
    // Velocity is passed by reference and must persist across calls. 300 frames make 5 seconds,
    // long against the 0.3 smoothing time.
    position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_GE(position, previous) << "frame " << frame;
    ASSERT_LE(position, 10.0f) << "frame " << frame;
    previous = position;
  }
  EXPECT_NEAR(position, 10.0f, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(Mathf, SmoothDampStopsAtTheTargetWhenVelocityWouldCarryItPast) {
  float velocity = 100.0f;
  // At speed 100 a 0.1 s step would fly past 1, so the result is pinned to the target and the
  // velocity zeroed.
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, Mathf::Infinity, 0.1f), 1.0f);
  EXPECT_FLOAT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
  float position = 0.0f;
  float velocity = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    position = Mathf::SmoothDamp(position, 100.0f, velocity, 0.1f, 2.0f, 1.0f / 60.0f);
  }
  // One second at 2 units per second; the spring may not exceed that pace.
  EXPECT_GT(position, 1.5f);
  EXPECT_LE(position, 2.05f);
}

TEST(Mathf, PowerOfTwoHelpers) {
  const struct {
    int in;
    bool isPower;
    int next;
  } cases[] = {{1, true, 1}, {2, true, 2}, {3, false, 4}, {5, false, 8}, {8, true, 8}, {1000, false, 1024},
               {1024, true, 1024}, {0, true, 0}};
  // Zero counts as a power of two here and is its own next one.
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.isPower) << c.in;
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
  }
  // 5 is 1 away from 4 and 3 from 8; for 7 it is the reverse.
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
}

TEST(Mathf, ConstantsConvertBetweenDegreesAndRadians) {
  EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
  EXPECT_FLOAT_EQ(Mathf::Sin(90.0f * Mathf::Deg2Rad), 1.0f);
}

}  // namespace
}  // namespace engine
