#pragma once
// One hit of a physics query. The pointers are valid during the frame of the query; keep a
// Ref to hold on to what was hit. transform is the hit body's (or, without one, the
// collider's). textureCoord is interpolated from the mesh's uv at the hit triangle when a
// non-convex MeshCollider with texture coordinates is hit, else zero.
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Vector2 textureCoord;
  int triangleIndex = -1;
};

}  // namespace engine
