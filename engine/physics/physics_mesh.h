#pragma once
// The geometry a MeshCollider is built from: positions in the collider object's local space,
// three indices per triangle (clockwise seen from the front, like the render meshes) and,
// optionally, one texture coordinate per vertex for hits to report. Shared and read-only
// once handed to a collider: build a new one to change the shape.
#include <vector>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

struct PhysicsMesh {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector2> uv;
};

}  // namespace engine
