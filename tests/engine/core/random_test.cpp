/*
 * Checks that the random generator is repeatable, stays within its ranges and spreads its results
 * evenly. Exact sequences and saved states guard repeatability, while the statistical tests draw
 * thousands of values and use loose limits. The generators are seeded before use, so a run gives
 * the same numbers each time and a failure points to a change in the code, not to bad luck. The
 * last test compares the shared static generator with a local one.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Takes the generator by reference and advances it, so a second call continues the sequence where
// the first stopped.
std::vector<std::uint32_t> Draw(RandomGenerator& generator, int count) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(generator.NextUInt());
  return values;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  RandomGenerator a(42), b(42), c(43);
  std::vector<std::uint32_t> first = Draw(a, 1000);
  EXPECT_EQ(first, Draw(b, 1000));
  EXPECT_NE(first, Draw(c, 1000));
}

TEST(Random, SequenceIsTheFixedXorshift128ForASeed) {
  // Saved replays and seeded level layouts depend on these exact numbers.
  RandomGenerator one(1);
  EXPECT_EQ(Draw(one, 4), (std::vector<std::uint32_t>{3690984874u, 2346916618u, 2899782266u, 2285563962u}));
  RandomGenerator other(12345);
  EXPECT_EQ(Draw(other, 4), (std::vector<std::uint32_t>{692788716u, 3673367756u, 558115199u, 1391799970u}));
  // Seeding through InitState must replace the default state completely, and negative seeds are
  // valid.
  RandomGenerator negative;
  negative.InitState(-7);
  EXPECT_EQ(Draw(negative, 2), (std::vector<std::uint32_t>{2253860592u, 3560950474u}));
}

TEST(Random, StateCanBeSavedAndRestored) {
  RandomGenerator generator(5);
  Draw(generator, 3);
  // Saved after three draws, so the state has to hold the current position and not just the seed.
  RandomGenerator::State saved = generator.state();
  std::vector<std::uint32_t> after = Draw(generator, 10);
  generator.setState(saved);
  EXPECT_EQ(Draw(generator, 10), after);
  EXPECT_EQ(RandomGenerator(5).state(), RandomGenerator(5).state());
  EXPECT_NE(RandomGenerator(5).state(), RandomGenerator(6).state());
}

TEST(Random, IntRangeExcludesMaxAndCoversEveryValue) {
  RandomGenerator generator(7);
  const struct {
    int min, max;
  } ranges[] = {{0, 6}, {-3, 2}, {10, 11}};
  for (const auto& r : ranges) {
    // One counter per value, indexed by v - min. The ASSERT checks in the loop keep that index
    // inside the vector.
    std::vector<int> counts(r.max - r.min, 0);
    for (int i = 0; i < 6000; ++i) {
      int v = generator.Range(r.min, r.max);
      ASSERT_GE(v, r.min);
      ASSERT_LT(v, r.max);
      ++counts[v - r.min];
    }
    // Demands half of a fair share: for 0 to 6 that is 6000 / 6 / 2 = 500 hits for each value.
    for (int count : counts) EXPECT_GT(count, 6000 / (r.max - r.min) / 2) << r.min << ".." << r.max;
  }
}

TEST(Random, IntRangeReturnsMinWhenEmptyAndSurvivesTheFullIntSpan) {
  RandomGenerator generator(9);
  EXPECT_EQ(generator.Range(5, 5), 5);
  // Reversed integer bounds count as empty and give min, whereas the float overload accepts them
  // in either order.
  EXPECT_EQ(generator.Range(5, 3), 5);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    // The width of this range is 2^32 - 1, which does not fit in an int, so it has to be computed
    // in a wider or unsigned type.
    int v = generator.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatRangeStaysInsideInclusiveBoundsInEitherOrder) {
  RandomGenerator generator(11);
  // The extremes start outside the range on the far side, so the first draw replaces both.
  float lowest = 100, highest = -100, sum = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    float v = generator.Range(-2.5f, 7.25f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 7.25f);
    float reversed = generator.Range(3.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 3.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    sum += v;
  }
  EXPECT_LT(lowest, -2.4f);
  EXPECT_GT(highest, 7.15f);
  // The middle of the range is (-2.5 + 7.25) / 2 = 2.375.
  EXPECT_NEAR(sum / draws, 2.375f, 0.1f);
  EXPECT_EQ(generator.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, ValueSpansZeroToOne) {
  RandomGenerator generator(13);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = generator.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

TEST(Random, GeometricDrawsHaveTheRightLengthAndNoBias) {
  RandomGenerator generator(17);
  const int draws = 5000;
  Vector3 onSum, insideSum;
  Vector2 circleSum;
  std::array<int, 8> octants{};
  for (int i = 0; i < draws; ++i) {
    Vector3 on = generator.onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    Vector3 inside = generator.insideUnitSphere();
    ASSERT_LE(inside.sqrMagnitude(), 1.0f);
    Vector2 circle = generator.insideUnitCircle();
    ASSERT_LE(circle.sqrMagnitude(), 1.0f);
    onSum += on;
    insideSum += inside;
    circleSum += circle;
    // Each positive sign sets one bit: x and z positive with y negative gives 1 + 4 = 5.
    ++octants[(on.x > 0) + 2 * (on.y > 0) + 4 * (on.z > 0)];
  }
  // Without bias the vectors cancel out. The mean of 5000 unit vectors is typically about 0.014
  // long, well below the limit.
  EXPECT_LT((onSum / draws).magnitude(), 0.05f);
  EXPECT_LT((insideSum / draws).magnitude(), 0.05f);
  EXPECT_LT((circleSum / draws).magnitude(), 0.05f);
  for (int count : octants) EXPECT_GT(count, draws / 8 / 2);
}

TEST(Random, RotationIsUnitAndUniform) {
  RandomGenerator generator(19);
  const int draws = 5000;
  Vector3 forwardSum;
  for (int i = 0; i < draws; ++i) {
    Quaternion q = generator.rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    // Uniform rotations send forward in all directions equally, so the sum should nearly cancel.
    forwardSum += q * Vector3::forward;
  }
  EXPECT_LT((forwardSum / draws).magnitude(), 0.05f);
}

TEST(Random, SharedGeneratorFollowsInitState) {
  EXPECT_EQ(&Random::Generator(), &Random::Generator());
  // The shared state may hold anything at this point, so it is seeded first. From here both
  // generators must get the same calls in the same order, because draws advance the state.
  Random::InitState(123);
  RandomGenerator reference(123);
  EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));
  EXPECT_EQ(Random::value(), reference.value());
  EXPECT_EQ(Random::Range(-1.0f, 1.0f), reference.Range(-1.0f, 1.0f));
  EXPECT_EQ(Random::onUnitSphere(), reference.onUnitSphere());
  Random::State saved = Random::state();
  float next = Random::value();
  Random::setState(saved);
  EXPECT_EQ(Random::value(), next);
}

}  // namespace
}  // namespace engine
