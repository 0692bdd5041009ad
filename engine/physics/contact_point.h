#pragma once
// One point of a contact between two colliders, seen from thisCollider: normal points from
// the other collider towards this one; separation is negative while they overlap (metres).
#include "engine/core/vector3.h"

namespace engine {

class Collider;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

}  // namespace engine
