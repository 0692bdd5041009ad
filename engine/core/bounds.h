#pragma once
// Axis-aligned 3D box stored as centre and half-size (extents), in whatever space the
// caller uses (world space for renderer and collider bounds). Faces count as inside.
#include <cmath>
#include <ostream>
#include <utility>

#include "engine/core/mathf.h"
#include "engine/core/vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void SetSize(const Vector3& value) { extents = value * 0.5f; }
  constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  // Grows to include point.
  constexpr void Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
  }
  constexpr void Encapsulate(const Bounds& other) {
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
  }
  // Grows the size (not the extents) by amount on every axis.
  constexpr void Expand(float amount) {
    float half = amount * 0.5f;
    extents += Vector3(half, half, half);
  }
  constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

  constexpr bool Contains(const Vector3& point) const {
    Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& other) const {
    Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
  }
  // point itself when inside.
  constexpr Vector3 ClosestPoint(const Vector3& point) const {
    return Vector3::Min(Vector3::Max(point, min()), max());
  }
  // Squared distance from point to the box; 0 inside.
  constexpr float SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

  // Slab test against the ray origin + t * direction, t >= 0. distance is the t of the
  // entry point (0 when origin is inside), in units of direction's length.
  bool IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const {
    float tMin = 0.0f;
    float tMax = Mathf::Infinity;
    Vector3 lo = min(), hi = max();
    for (int axis = 0; axis < 3; ++axis) {
      float o = origin[axis], d = direction[axis];
      if (std::fabs(d) < 1e-12f) {
        if (o < lo[axis] || o > hi[axis]) return false;
        continue;
      }
      float t1 = (lo[axis] - o) / d;
      float t2 = (hi[axis] - o) / d;
      if (t1 > t2) std::swap(t1, t2);
      tMin = Mathf::Max(tMin, t1);
      tMax = Mathf::Min(tMax, t2);
      if (tMin > tMax) return false;
    }
    distance = tMin;
    return true;
  }

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
  friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "Center: " << b.center << ", Extents: " << b.extents;
  }
};

}  // namespace engine
