#pragma once
// Seedable pseudo-random numbers (xorshift128, seeded like the original engine). The
// sequence for a seed is identical on every run and platform: floats are built from the
// integer bits with exact arithmetic, and geometric draws use rejection sampling plus sqrt
// (correctly rounded) rather than trigonometry. Not thread-safe; Random's shared generator
// belongs to the main thread.
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/core/quaternion.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

class RandomGenerator {
 public:
  struct State {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend constexpr bool operator==(const State&, const State&) = default;
  };

  RandomGenerator() : RandomGenerator(0u) {}
  explicit RandomGenerator(std::uint32_t seed) { Seed(seed); }

  void InitState(int seed) { Seed(static_cast<std::uint32_t>(seed)); }
  State state() const { return state_; }
  void setState(const State& s) { state_ = s; }

  std::uint32_t NextUInt() {
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
  }

  // [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(offset));
  }
  // [minInclusive, maxInclusive]; the bounds may come in either order.
  float Range(float minInclusive, float maxInclusive) {
    float t = value();
    float result = minInclusive * (1.0f - t) + maxInclusive * t;
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return result < lo ? lo : (result > hi ? hi : result);
  }

  // [0, 1], both ends reachable.
  float value() { return static_cast<float>(NextUInt() >> 9) / 8388607.0f; }

  Vector3 insideUnitSphere() {
    for (;;) {
      Vector3 p(Signed(), Signed(), Signed());
      if (p.sqrMagnitude() <= 1.0f) return p;
    }
  }
  Vector3 onUnitSphere() {
    for (;;) {
      Vector3 p(Signed(), Signed(), Signed());
      float sqrMag = p.sqrMagnitude();
      // Tiny vectors would normalise badly.
      if (sqrMag <= 1.0f && sqrMag > 1e-4f) return p / std::sqrt(sqrMag);
    }
  }
  Vector2 insideUnitCircle() {
    for (;;) {
      Vector2 p(Signed(), Signed());
      if (p.sqrMagnitude() <= 1.0f) return p;
    }
  }
  // Uniformly distributed over all rotations (a uniform point on the unit 4-sphere).
  Quaternion rotation() {
    for (;;) {
      Quaternion q(Signed(), Signed(), Signed(), Signed());
      float sqrMag = Quaternion::Dot(q, q);
      if (sqrMag <= 1.0f && sqrMag > 1e-4f) {
        float mag = std::sqrt(sqrMag);
        return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
      }
    }
  }

 private:
  void Seed(std::uint32_t seed) {
    state_.s0 = seed;
    state_.s1 = state_.s0 * 1812433253u + 1u;
    state_.s2 = state_.s1 * 1812433253u + 1u;
    state_.s3 = state_.s2 * 1812433253u + 1u;
  }
  // [-1, 1) on a grid of 2^-23.
  float Signed() { return static_cast<float>(NextUInt() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

  State state_;
};

// The process-wide generator the game's Random calls draw from. Seeded from the system's
// entropy source at first use, so unseeded play differs between runs; InitState makes it
// repeatable.
struct Random {
  using State = RandomGenerator::State;

  static RandomGenerator& Generator() {
    static RandomGenerator generator(std::random_device{}());
    return generator;
  }

  static void InitState(int seed) { Generator().InitState(seed); }
  static State state() { return Generator().state(); }
  static void setState(const State& s) { Generator().setState(s); }

  static int Range(int minInclusive, int maxExclusive) { return Generator().Range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) {
    return Generator().Range(minInclusive, maxInclusive);
  }
  static float value() { return Generator().value(); }
  static Vector3 insideUnitSphere() { return Generator().insideUnitSphere(); }
  static Vector3 onUnitSphere() { return Generator().onUnitSphere(); }
  static Vector2 insideUnitCircle() { return Generator().insideUnitCircle(); }
  static Quaternion rotation() { return Generator().rotation(); }
};

}  // namespace engine
