#pragma once
// A collider's Bullet shape with whatever data it reads (physics sources only). Members are
// destroyed in reverse order, so the shape goes before the mesh data it points into; moving
// keeps the vectors' buffers, so the pointers survive a move.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_mesh.h"

namespace engine::detail {

struct ColliderShape {
  std::shared_ptr<const PhysicsMesh> mesh;
  std::vector<btScalar> vertices;  // scaled positions, x y z per vertex
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0.0f;   // m³, shares a body's mass out between its colliders
  bool concave = false;  // a triangle mesh: static and kinematic bodies only

  explicit operator bool() const { return shape != nullptr; }
};

// Bullet rounds a box's edges by its margin (metres). Kept at a centimetre, and well inside
// small shapes, so that casts meet edges where they are and candy-sized pieces keep their size.
inline btScalar MarginFor(btScalar smallestHalfExtent) {
  return btMin(btScalar(0.01), btMax(btScalar(0.0), smallestHalfExtent * btScalar(0.2)));
}

}  // namespace engine::detail
