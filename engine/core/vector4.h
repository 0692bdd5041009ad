/*
 * Provides a four-float value type whose operations treat w as a full component, in lengths,
 * comparison, interpolation and projection alike. The compound assignments go through the binary
 * operators, and equality and distance through subtraction and the magnitude functions, so a
 * change to one of those reaches the functions built on it. Conversions to Vector3 and Vector2
 * simply drop the trailing components.
 */
#pragma once
// Four-component vector: homogeneous points for matrix maths and packed shader values.
// == is approximate like the other vectors.
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/core/mathf.h"
#include "engine/core/vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Leaves w at 0, as does the Vector3 constructor when no w is passed.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // In homogeneous coordinates w = 0 marks a direction, which a translation matrix does not move,
  // so a position needs w_ = 1 passed in. Explicit, to keep that choice visible at the call.
  explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

  static const Vector4 zero;
  static const Vector4 one;
  static const Vector4 positiveInfinity;
  static const Vector4 negativeInfinity;

  // Drops w without dividing by it; after a perspective projection the caller has to do that
  // division.
  constexpr Vector3 xyz() const { return {x, y, z}; }
  constexpr Vector2 xy() const { return {x, y}; }

  // Throws std::out_of_range for an index outside 0..3.
  constexpr float operator[](int index) const {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      case 3: return w;
      default: throw std::out_of_range("Vector4 index must be 0..3");
    }
  }
  constexpr float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      case 3: return w;
      default: throw std::out_of_range("Vector4 index must be 0..3");
    }
  }

  // Counts w as well: a homogeneous origin (0, 0, 0, 1) has length 1, not 0. Take xyz() first for
  // a spatial length.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const {
    float mag = magnitude();
    // Divides w along with the rest, so a homogeneous point does not keep w = 1.
    return mag > kEpsilon ? *this / mag : Vector4();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  // The right side is a finished temporary before the assignment, so v += v works.
  constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
  constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
  constexpr Vector4& operator*=(float d) { return *this = *this * d; }
  constexpr Vector4& operator/=(float d) { return *this = *this / d; }

  friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
  }
  friend constexpr Vector4 operator*(float d, const Vector4& a) { return a * d; }
  friend constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
  }
  friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // A point and a direction with the same xyz are unequal, since w differs by 1.
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
  }
  friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
  }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    // Blends w too; two points with w = 1 keep w = 1 at any factor, because the difference in w is
    // 0. The factor is not limited, so values outside 0..1 extrapolate.
    return a + (b - a) * t;
  }
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 delta = target - current;
    float sqrDist = delta.sqrMagnitude();
    // Identical inputs return here even when the step is negative, so the square root below is
    // never a zero divisor.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
      return target;
    // From zero to (2, 2, 2, 2) the distance is 4, so a step of 1 gives (0.5, 0.5, 0.5, 0.5). A
    // negative step moves away from target.
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Project(const Vector4& a, const Vector4& b) {
    // Needs a non-zero b, whose squared length is the divisor; b need not be unit length. For a =
    // (1, 2, 3, 4) and b = (0, 0, 0, 2) the factor is 8 / 4 = 2, giving (0, 0, 0, 4).
    return b * (Dot(a, b) / Dot(b, b));
  }
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
};

// Defined after the struct because a constexpr value needs the complete type.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace engine
