#pragma once
// The world-space box around a local box carried through an affine matrix: exact for the
// box's corners, and cheap (no corner loop).
#include <cmath>

#include "engine/core/bounds.h"
#include "engine/core/matrix4x4.h"

namespace engine {

inline Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  const Vector3 e = local.extents;
  const Vector3 extents(std::fabs(m.m00) * e.x + std::fabs(m.m01) * e.y + std::fabs(m.m02) * e.z,
                        std::fabs(m.m10) * e.x + std::fabs(m.m11) * e.y + std::fabs(m.m12) * e.z,
                        std::fabs(m.m20) * e.x + std::fabs(m.m21) * e.y + std::fabs(m.m22) * e.z);
  Bounds world;
  world.center = m.MultiplyPoint3x4(local.center);
  world.extents = extents;
  return world;
}

}  // namespace engine
