/*
 * Provides the two-float value type for 2D maths, passed by value in its operators and helpers.
 * The operators work per component, and the geometry functions build on them, on sqrMagnitude and
 * on Dot. MoveTowards and ClampMagnitude compare squared lengths and take a square root only when
 * they must rescale. Nothing here keeps shared mutable state: functions return new values, apart
 * from Set, Normalize, the compound assignments and the writable index operator, which change the
 * object itself.
 */
#pragma once
// 2D vector with the original engine's semantics: == is approximate (differences below
// about 1e-5 count as equal), Lerp clamps its factor, angles are in degrees.
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/core/mathf.h"

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Below this length a vector has no usable direction.
  static constexpr float kEpsilon = 0.00001f;
  // Angle compares this with the product of two lengths rather than with one length, hence a far
  // smaller limit than kEpsilon.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Only declared here: Vector2 is still incomplete inside its own body, so the constexpr values
  // have to be defined after the struct.
  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;
  static const Vector2 positiveInfinity;
  static const Vector2 negativeInfinity;

  // Throws std::out_of_range for an index other than 0 or 1.
  constexpr float operator[](int index) const {
    switch (index) {
      case 0: return x;
      case 1: return y;
      default: throw std::out_of_range("Vector2 index must be 0 or 1");
    }
  }
  // Returns a reference, so v[0] = 2 writes x. The switch is needed because x and y are separate
  // members, not an array.
  constexpr float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      default: throw std::out_of_range("Vector2 index must be 0 or 1");
    }
  }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero when the vector is too short to have a direction.
  Vector2 normalized() const {
    float mag = magnitude();
    return mag > kEpsilon ? Vector2(x / mag, y / mag) : Vector2();
  }
  void Normalize() { *this = normalized(); }
  constexpr void Set(float newX, float newY) {
    x = newX;
    y = newY;
  }

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float d) {
    x *= d;
    y *= d;
    return *this;
  }
  constexpr Vector2& operator*=(Vector2 o) {
    x *= o.x;
    y *= o.y;
    return *this;
  }
  constexpr Vector2& operator/=(float d) {
    x /= d;
    y /= d;
    return *this;
  }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Divides per component; a zero in b gives infinity or NaN, not an exception.
  friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
  friend constexpr bool operator==(Vector2 a, Vector2 b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    // The limit applies to the squared distance, which saves a square root. Equality is therefore
    // not transitive: x values 0, 0.000008 and 0.000016 each match their neighbour, yet the first
    // and last differ.
    return dx * dx + dy * dy < 9.99999944e-11f;
  }
  friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static float SqrMagnitude(Vector2 v) { return v.sqrMagnitude(); }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    // Factors outside 0..1 extrapolate: from (0, 0) to (10, 20), 1.5 gives (15, 30), where Lerp
    // stops at (10, 20).
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Moves at most maxDistanceDelta (units) towards target without overshooting it.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 delta = target - current;
    float sqrDist = delta.sqrMagnitude();
    // The zero test keeps the division by dist below from seeing 0, even with a negative step. A
    // negative step skips the arrival test and moves away from target. From (0, 0) to (3, 4) with
    // step 2, 25 > 4, so the result is (1.2, 1.6).
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
      return target;
    float dist = std::sqrt(sqrDist);
    return current + delta / dist * maxDistanceDelta;
  }
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos returns NaN, hence the clamp.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
  }
  // Positive when to is counter-clockwise from from (x right, y up); degrees.
  static float SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product supplies the sign: right to up gives 1 * 1 - 0 * 0 = 1, so +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    float sqrMag = v.sqrMagnitude();
    // Comparing squares leaves vectors within the limit untouched and without a square root.
    if (sqrMag > maxLength * maxLength) {
      float mag = std::sqrt(sqrMag);
      return v / mag * maxLength;
    }
    return v;
  }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return a * b; }
  // Rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 direction) { return {-direction.y, direction.x}; }
  static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
    // Needs a unit normal. Direction (1, -1) on normal (0, 1) has dot -1, so factor is 2 and the
    // result is (1, 1).
    float factor = -2.0f * Dot(normal, direction);
    return {factor * normal.x + direction.x, factor * normal.y + direction.y};
  }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace engine
