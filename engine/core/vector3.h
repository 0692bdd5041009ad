/*
 * Provides the three-float value type for 3D positions and directions, with the vector algebra
 * built on Dot, Cross and sqrMagnitude. Slerp and RotateTowards split a vector into length and
 * unit direction, turn the direction through the private RotateInPlane, then multiply the new
 * length back in. When a direction is missing or the two nearly coincide, they fall back to
 * straight-line movement instead. The projections accept normals of any usable length, while
 * Reflect relies on a unit normal. Conversion to and from Vector2 drops or zeroes z.
 */
#pragma once
// 3D vector in the engine's left-handed space: x right, y up, z forward. == is approximate
// (differences below about 1e-5 count as equal), Lerp clamps its factor, angles in degrees
// except RotateTowards, whose step is in radians as in the original engine.
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "engine/core/mathf.h"
#include "engine/core/vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // Below this length a vector has no usable direction.
  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Leaves z at its member default of 0.
  constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
  // Explicit, so a 2D value never turns into a 3D one unnoticed in a call or an expression.
  explicit constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  constexpr Vector2 xy() const { return {x, y}; }

  // Throws std::out_of_range for an index outside 0..2.
  constexpr float operator[](int index) const {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
    }
  }
  constexpr float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
    }
  }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero when the vector is too short to have a direction.
  Vector3 normalized() const { return Normalize(*this); }
  // Shares its name with the static Normalize(v); the argument list picks the overload. The result
  // is computed in full before it is assigned back.
  void Normalize() { *this = Normalize(*this); }
  constexpr void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float d) {
    x *= d;
    y *= d;
    z *= d;
    return *this;
  }
  constexpr Vector3& operator/=(float d) {
    x /= d;
    y /= d;
    z /= d;
    return *this;
  }

  friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
  friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    float dz = a.z - b.z;
    // Tests the squared distance, so small differences on several axes add up: 0.000007 on one
    // axis still counts as equal, but on all three axes it does not.
    return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
  }
  friend constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  // Left-handed: Cross(right, up) == forward.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    // The length is the product of both lengths and the sine of the angle between them, so
    // parallel inputs give zero. Swapping a and b flips the sign, which SignedAngle depends on.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Magnitude(const Vector3& v) { return v.magnitude(); }
  static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static Vector3 Normalize(const Vector3& v) {
    float mag = v.magnitude();
    // A NaN length also fails this test and yields the zero vector.
    return mag > kEpsilon ? v / mag : Vector3();
  }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Turns the direction at constant angular speed while the length moves linearly.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float aMag = a.magnitude();
    float bMag = b.magnitude();
    // A vector this short has no direction to turn, and dividing by its length would blow up
    // rounding noise, so the blend is linear.
    if (aMag < kEpsilon || bMag < kEpsilon) return LerpUnclamped(a, b, t);
    // For a = (1, 0, 0), b = (0, 0, 3) and t = 0.5, length is 2, the angle is 90 degrees and the
    // turn 45, so the result is about (1.414, 0, 1.414). A plain Lerp would give (0.5, 0, 1.5).
    float length = aMag + (bMag - aMag) * t;
    Vector3 aDir = a / aMag;
    float cosine = Dot(aDir, b / bMag);
    // Within about a quarter of a degree the arc and the straight line practically agree, and the
    // part of b perpendicular to a is too small to give a reliable plane.
    if (cosine > 1.0f - kEpsilon) return LerpUnclamped(a, b, t);
    float angle = std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
    // With t outside 0..1 the turn continues past b or starts behind a, and length extrapolates in
    // the same way.
    return RotateInPlane(aDir, b / bMag, angle * t) * length;
  }
  // Moves at most maxDistanceDelta (units) towards target without overshooting it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float sqrDist = delta.sqrMagnitude();
    // Arrival returns target itself, so repeated calls end exactly on it rather than near it. The
    // separate zero test covers a negative step, which would otherwise reach the division with
    // dist 0.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
      return target;
    float dist = std::sqrt(sqrDist);
    return current + delta / dist * maxDistanceDelta;
  }
  // Turns current towards target by at most maxRadiansDelta and changes its length by at
  // most maxMagnitudeDelta; never overshoots either.
  static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float curMag = current.magnitude();
    float tgtMag = target.magnitude();
    // Without two usable directions there is no angle to limit, so only maxMagnitudeDelta governs
    // the step, here as a distance.
    if (curMag <= kEpsilon || tgtMag <= kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 curDir = current / curMag;
    Vector3 tgtDir = target / tgtMag;
    float cosine = Dot(curDir, tgtDir);
    // The directions already agree, so what remains is almost purely a change of length.
    if (cosine > 1.0f - kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
    float delta = tgtMag - curMag;
    // Length approaches tgtMag from either side. From 5 towards 2 with a limit of 1, delta is -3
    // and length becomes 5 - min(3, 1) = 4.
    float length = delta > 0.0f ? curMag + Mathf::Min(delta, maxMagnitudeDelta)
                                : curMag - Mathf::Min(-delta, maxMagnitudeDelta);
    // Capping at angle stops the turn on target's direction. A negative maxRadiansDelta passes the
    // cap unchanged and turns away from target.
    return RotateInPlane(curDir, tgtDir, Mathf::Min(maxRadiansDelta, angle)) * length;
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    // A zero onNormal has no direction to project on; returning zero avoids dividing by 0.
    // Otherwise the division by sqrMag makes its length irrelevant: (3, 4, 0) on (2, 0, 0) gives 6
    // / 4 = 1.5, hence (3, 0, 0).
    if (sqrMag < Mathf::Epsilon) return {};
    return onNormal * (Dot(v, onNormal) / sqrMag);
  }
  static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    // Without a normal there is no plane, so v comes back whole, the counterpart of Project
    // returning zero. Together the two results add up to v.
    if (sqrMag < Mathf::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
  }
  static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    // Removes the component along normal twice, which mirrors it; the factor 2 is right only for a
    // unit normal.
    return normal * (-2.0f * Dot(normal, direction)) + direction;
  }
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
  static float Angle(const Vector3& from, const Vector3& to) {
    // One square root of the product of the squared lengths gives the product of the lengths.
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Keeps rounding from handing acos a value outside -1..1, which would return NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
  }
  // Angle in degrees, signed like a rotation about axis: SignedAngle(forward, right, up)
  // is +90 because AngleAxis(90, up) turns forward into right.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Axis only decides the sign, through the side of it the cross product lies on; the size is
    // the plain angle between from and to, not one measured around axis.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sqrMag = v.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
    return v;
  }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Some unit vector perpendicular to a non-zero v.
  static Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 helper = std::fabs(v.x) < 0.57f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
    return Normalize(Cross(v, helper));
  }

 private:
  // Rotates unit vector from by radians towards unit vector towards, in their common plane
  // (any plane when they are opposite).
  static Vector3 RotateInPlane(const Vector3& from, const Vector3& towards, float radians) {
    // Subtracting the share of towards that lies along from leaves the part at right angles to it.
    // With from (1, 0, 0) and towards (0.6, 0.8, 0), that is (0, 0.8, 0), scaled to (0, 1, 0)
    // below.
    Vector3 perpendicular = towards - from * Dot(from, towards);
    float perpMag = perpendicular.magnitude();
    // Opposite directions leave nothing perpendicular and so define no plane; AnyPerpendicular
    // then picks one, which makes a half turn possible.
    perpendicular = perpMag > kEpsilon ? perpendicular / perpMag : AnyPerpendicular(from);
    // Both vectors are unit length and at right angles, so the result is unit length too and
    // callers can multiply it by the length they want.
    return from * std::cos(radians) + perpendicular * std::sin(radians);
  }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

// Named forms of the conversions: z becomes 0 one way and is discarded the other, so a round trip
// from Vector3 loses z.
inline constexpr Vector3 ToVector3(Vector2 v) { return Vector3(v); }
inline constexpr Vector2 ToVector2(const Vector3& v) { return v.xy(); }

}  // namespace engine
