/*
 * Checks a triangle mesh and turns it into a Bullet collision shape, either a convex hull or the
 * triangles themselves, and maps hit points back to texture coordinates. Problem() is the gate:
 * BuildShape dereferences the mesh and trusts its indices, so it needs a mesh for which Problem()
 * returned an empty string. Scale is baked into a private copy of the vertices, while bounds and
 * texture lookups work from the shared mesh and the object's transform. Replacing the mesh or
 * switching the convex flag reports a shape change.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/physics/collider_shape.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const PhysicsMesh> mesh) {
  sharedMesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
  if (convex_ == value) return;
  convex_ = value;
  ShapeChanged();
}

// Tests run from the coarsest to the finest, and only the first fault found is described. The
// index loop stops at the first bad vertex, so a badly broken mesh still gives one short message.
std::string MeshCollider::Problem() const {
  std::ostringstream what;
  if (!sharedMesh_) {
    what << "has no mesh; set sharedMesh to a mesh with triangles";
  } else if (sharedMesh_->triangles.empty()) {
    what << "has a mesh without triangles; give the mesh at least one triangle";
  } else if (sharedMesh_->triangles.size() % 3 != 0) {
    what << "has " << sharedMesh_->triangles.size() << " triangle indices; a mesh needs three per triangle";
  } else {
    const int count = static_cast<int>(sharedMesh_->vertices.size());
    for (int index : sharedMesh_->triangles) {
      if (index < 0 || index >= count) {
        what << "has a triangle using vertex " << index << " of " << count
             << "; keep triangle indices within the vertex list";
        break;
      }
    }
    // Nothing was written to the stream, so every index is in range and the mesh is usable.
    if (what.tellp() == 0) return {};
  }
  return "Physics: MeshCollider on '" + gameObject().name() + "' " + what.str() +
         ". The collider is ignored until then.";
}

detail::ColliderShape MeshCollider::BuildShape(const Vector3& scale) const {
  detail::ColliderShape built;
  // A scale near zero on any axis would flatten the mesh, so the result goes back before a shape
  // is set.
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f) return built;
  const PhysicsMesh& mesh = *sharedMesh_;
  built.mesh = sharedMesh_;
  built.vertices.reserve(mesh.vertices.size() * 3);
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  for (const Vector3& v : mesh.vertices) {
    const btVector3 p(v.x * scale.x, v.y * scale.y, v.z * scale.z);
    // Packed as three scalars per vertex, which is why the strides below are 3 * sizeof(btScalar)
    // and not the size of btVector3, which has four.
    built.vertices.insert(built.vertices.end(), {p.x(), p.y(), p.z()});
    lo.setMin(p);
    hi.setMax(p);
  }
  const btVector3 half = (hi - lo) * btScalar(0.5);

  if (convex_) {
    auto hull = std::make_unique<btConvexHullShape>(built.vertices.data(), static_cast<int>(mesh.vertices.size()),
                                                    static_cast<int>(3 * sizeof(btScalar)));
    hull->optimizeConvexHull();
    // A hull's margin pads it outwards: keep it a fraction of the piece.
    const btScalar smallest = btMin(half.x(), btMin(half.y(), half.z()));
    // A tenth of the smallest half extent, held between 0.0001 and 0.01: 0.05 gives 0.005, 1 gives
    // 0.01, and a flat mesh with 0 gives 0.0001.
    hull->setMargin(btMax(btScalar(1e-4), btMin(btScalar(0.01), smallest * btScalar(0.1))));
    // The hull's cached box includes the margin, so it is recomputed after the margin is set.
    hull->recalcLocalAabb();
    built.shape = std::move(hull);
    // An estimate, half the volume of the bounding box: half extents 1, 1, 1 give 4 where the box
    // has 8.
    built.volume = static_cast<float>(4.0 * half.x() * half.y() * half.z());
    return built;
  }

  built.indices = mesh.triangles;
  // A mirroring scale turns the faces inside out; swap two corners to keep them facing out.
  if (scale.x * scale.y * scale.z < 0.0f) {
    // Corners 0, 1, 2 become 0, 2, 1. Mirroring on two axes cancels out, gives a positive product
    // and does not get here.
    for (std::size_t i = 0; i + 2 < built.indices.size(); i += 3) std::swap(built.indices[i + 1], built.indices[i + 2]);
  }
  // Bullet keeps these pointers and copies nothing, so the index and vertex arrays must stay
  // unchanged and outlive the shape.
  built.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(built.indices.size() / 3), built.indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(mesh.vertices.size()), built.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  built.shape = std::make_unique<btBvhTriangleMeshShape>(built.meshInterface.get(), true, true);
  built.concave = true;
  return built;
}

Bounds MeshCollider::ShapeBounds() const {
  if (!sharedMesh_ || sharedMesh_->vertices.empty()) return Bounds();
  const Transform& t = transform();
  // Starts at the first vertex, since a default box could pull in a point that is not on the mesh.
  Bounds box(t.TransformPoint(sharedMesh_->vertices.front()), Vector3::zero);
  for (const Vector3& v : sharedMesh_->vertices) box.Encapsulate(t.TransformPoint(v));
  return box;
}

Vector2 MeshCollider::TextureCoordAt(int triangleIndex, const Vector3& worldPoint) const {
  if (!sharedMesh_) return Vector2();
  const PhysicsMesh& mesh = *sharedMesh_;
  const std::size_t first = static_cast<std::size_t>(triangleIndex) * 3;
  // With 6 indices, triangle 1 starts at 3 and passes, while triangle 2 starts at 6 and is
  // rejected because 8 is past the end.
  if (triangleIndex < 0 || first + 2 >= mesh.triangles.size() || mesh.uv.size() != mesh.vertices.size()) {
    return Vector2();
  }
  const int ia = mesh.triangles[first];
  const int ib = mesh.triangles[first + 1];
  const int ic = mesh.triangles[first + 2];
  const int count = static_cast<int>(mesh.vertices.size());
  if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) return Vector2();
  const Vector3 p = transform().InverseTransformPoint(worldPoint);
  const Vector3 a = mesh.vertices[ia];
  const Vector3 e1 = mesh.vertices[ib] - a;
  const Vector3 e2 = mesh.vertices[ic] - a;
  const Vector3 ep = p - a;
  const float d11 = Vector3::Dot(e1, e1);
  const float d12 = Vector3::Dot(e1, e2);
  const float d22 = Vector3::Dot(e2, e2);
  const float dp1 = Vector3::Dot(ep, e1);
  const float dp2 = Vector3::Dot(ep, e2);
  const float denominator = d11 * d22 - d12 * d12;
  // The corners lie on a line or coincide, so the division below would blow up; the first corner's
  // coordinate is used.
  if (std::fabs(denominator) < 1e-20f) return mesh.uv[ia];
  // Barycentric weights of corners b and c. For edges (1, 0, 0) and (0, 1, 0) and a point at
  // (0.25, 0.5, 0) from corner a, wb is 0.25, wc is 0.5 and wa is the remaining 0.25. An offset
  // along the triangle's normal drops out of the dot products.
  const float wb = (d22 * dp1 - d12 * dp2) / denominator;
  const float wc = (d11 * dp2 - d12 * dp1) / denominator;
  const float wa = 1.0f - wb - wc;
  return mesh.uv[ia] * wa + mesh.uv[ib] * wb + mesh.uv[ic] * wc;
}

}  // namespace engine
