#pragma once
// A collider made from a PhysicsMesh: the triangles themselves (static or kinematic bodies
// only, hit from their front faces), or their convex hull when convex is set, which any
// body may use. A missing mesh or one without triangles is an error.
#include <memory>

#include "engine/core/vector2.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_mesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const PhysicsMesh>& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<const PhysicsMesh> mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool value);

  // Texture coordinate at a world point on triangle triangleIndex, interpolated from the
  // mesh's uv; zero when the mesh has none or the index is out of range.
  Vector2 TextureCoordAt(int triangleIndex, const Vector3& worldPoint) const;

 protected:
  const char* typeName() const override { return "MeshCollider"; }
  std::string Problem() const override;
  detail::ColliderShape BuildShape(const Vector3& scale) const override;
  Vector3 ShapeOffset(const Vector3&) const override { return Vector3::zero; }
  Bounds ShapeBounds() const override;

 private:
  std::shared_ptr<const PhysicsMesh> sharedMesh_;
  bool convex_ = false;
};

}  // namespace engine
