#pragma once
// Builders for the basic shapes content is made of. Every mesh is centred on the origin (the
// plane and the quad lie in it), has unit normals pointing out, texture coordinates in [0, 1]
// and clockwise front faces seen from outside. Sizes are world units; invalid sizes (zero or
// negative, too few points) log an error and give an empty mesh, never a crash.
#include <memory>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshPrimitives {
 public:
  // Hard edges: 4 vertices per face.
  static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one);
  // segments around the vertical (at least 3); half as many rings from pole to pole.
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24);
  // Along y; height is the whole length including both caps (raised to 2 * radius).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
  // Along y, with flat caps.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  // In the xz plane facing up (+y); subdivisions cells along each side.
  static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 10);
  // In the xy plane facing -z, towards a camera that looks along +z.
  static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
  // The outline (xy plane, either winding, simple polygon, concave allowed) extruded along z:
  // a cap facing -z at z = -depth / 2, one facing +z at +depth / 2, and flat side walls.
  static std::shared_ptr<Mesh> ExtrudedPolygon(std::vector<Vector2> outline, float depth);
};

}  // namespace engine
