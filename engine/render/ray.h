#pragma once
// A half-line in world space. The direction is kept normalised, as the original engine does,
// so distances along it are world units.
#include <ostream>

#include "engine/core/vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward;

  constexpr Ray() = default;
  Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }

  friend std::ostream& operator<<(std::ostream& out, const Ray& ray) {
    return out << "Origin: " << ray.origin << ", Dir: " << ray.direction;
  }
};

}  // namespace engine
