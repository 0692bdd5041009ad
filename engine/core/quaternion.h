#pragma once
// Unit quaternion rotations in the engine's left-handed space (x right, y up, z forward).
// Angles are degrees. Euler angles apply z first, then x, then y:
//   Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// a * b applies b first, then a. == compares with Dot(a, b) > 0.999999 like the original
// engine, so q and -q (the same rotation) compare unequal.
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/core/mathf.h"
#include "engine/core/vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr float kEpsilon = 0.000001f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  constexpr float operator[](int index) const {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      case 3: return w;
      default: throw std::out_of_range("Quaternion index must be 0..3");
    }
  }

  static Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float mag = axis.magnitude();
    if (mag < Vector3::kEpsilon) return {};
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
  }

  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    float hx = xDegrees * Mathf::Deg2Rad * 0.5f;
    float hy = yDegrees * Mathf::Deg2Rad * 0.5f;
    float hz = zDegrees * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // Expanded qy * qx * qz.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
  }
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

  // Rotation whose forward (z) is along forward and whose up (y) is as close to up as
  // possible. A zero forward gives identity; a forward parallel to up gives the shortest
  // turn from Vector3::forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up) {
    Vector3 f = Vector3::Normalize(forward);
    if (f == Vector3::zero) return {};
    Vector3 r = Vector3::Cross(up, f);
    float rMag = r.magnitude();
    if (rMag < Vector3::kEpsilon) return FromToRotation(Vector3::forward, f);
    r = r / rMag;
    Vector3 u = Vector3::Cross(f, r);
    return FromAxes(r, u, f);
  }

  // Shortest rotation turning direction from into direction to.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vector3::Normalize(from);
    Vector3 b = Vector3::Normalize(to);
    if (a == Vector3::zero || b == Vector3::zero) return {};
    float cosine = Vector3::Dot(a, b);
    if (cosine >= 1.0f - kEpsilon) return {};
    if (cosine <= -1.0f + kEpsilon) {
      Vector3 axis = Vector3::AnyPerpendicular(a);
      return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 axis = Vector3::Cross(a, b);
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + cosine).normalized();
  }

  // Rotation with the given unit right, up and forward axes (columns of its matrix).
  static Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
      float s = std::sqrt(trace + 1.0f) * 2.0f;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
  }

  static Quaternion Inverse(const Quaternion& q) {
    float norm = Dot(q, q);
    if (norm <= 0.0f) return {};
    return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
  }
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees, [0, 180], of the rotation turning a into b.
  static float Angle(const Quaternion& a, const Quaternion& b) {
    float cosine = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return cosine > 1.0f - kEpsilon ? 0.0f : std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
  }

  // Normalised linear blend along the shorter arc; t clamped to [0, 1].
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float s = 1.0f - t;
    float u = t * sign;
    return Quaternion(a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u)
        .normalized();
  }
  // Constant angular speed along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    Quaternion target = b;
    if (cosine < 0.0f) {
      cosine = -cosine;
      target = {-b.x, -b.y, -b.z, -b.w};
    }
    // Close rotations: sin(angle) would lose precision, and lerp is indistinguishable.
    if (cosine > 0.9995f) return LerpUnclamped(a, target, t);
    float angle = std::acos(Mathf::Min(cosine, 1.0f));
    float invSin = 1.0f / std::sin(angle);
    float s = std::sin((1.0f - t) * angle) * invSin;
    float u = std::sin(t * angle) * invSin;
    return Quaternion(a.x * s + target.x * u, a.y * s + target.y * u, a.z * s + target.z * u,
                      a.w * s + target.w * u)
        .normalized();
  }
  // Turns from towards to by at most maxDegreesDelta without overshooting.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
  }

  Quaternion normalized() const {
    float mag = std::sqrt(Dot(*this, *this));
    if (mag < Mathf::Epsilon) return {};
    return {x / mag, y / mag, z / mag, w / mag};
  }
  void Normalize() { *this = normalized(); }

  // Each angle in degrees in [0, 360). Near x = +-90 (gimbal lock) z is reported as 0 and
  // y carries the whole turn about the vertical.
  Vector3 eulerAngles() const {
    Quaternion q = normalized();
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float cosX = std::sqrt(m02 * m02 + m22 * m22);
    float ex = std::atan2(-m12, cosX);
    float ey, ez;
    if (cosX > 0.001f) {
      ey = std::atan2(m02, m22);
      ez = std::atan2(m10, m11);
    } else {
      ey = std::atan2(-m20, m00);
      ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
  }
  void SetEulerAngles(const Vector3& degrees) { *this = Euler(degrees); }

  // angle in degrees [0, 360]; axis is unit length (x axis for a near-identity rotation).
  void ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    float s = std::sqrt(1.0f - cw * cw);
    if (s > 0.00001f) {
      axis = Vector3(q.x / s, q.y / s, q.z / s);
    } else {
      axis = Vector3::right;
    }
  }

  friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
  friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& p) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
  }
  friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Dot(a, b) > 1.0f - kEpsilon;
  }
  friend constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
  }

 private:
  static float WrapDegrees(float degrees) {
    if (degrees < 0.0f) degrees += 360.0f;
    // Tiny negatives round up to exactly 360 above.
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
  }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
