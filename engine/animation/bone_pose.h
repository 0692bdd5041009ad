#pragma once
// The local placement of one bone, as a clip samples it and an animator blends it.
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

struct BonePose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one;

  // Positions and scales blend linearly, rotations along the shorter arc.
  static BonePose Blend(const BonePose& from, const BonePose& to, float weight) {
    return BonePose{Vector3::Lerp(from.position, to.position, weight), Quaternion::Slerp(from.rotation, to.rotation, weight),
                    Vector3::Lerp(from.scale, to.scale, weight)};
  }
};

}  // namespace engine
