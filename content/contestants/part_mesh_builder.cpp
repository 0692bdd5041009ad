/*
 * Gathers transformed copies of parts in shared vertex arrays with one index list per submesh,
 * which Build copies into a new mesh, leaving the builder free to grow further.
 */
#include "content/contestants/part_mesh_builder.h"

namespace content {

PartMeshBuilder& PartMeshBuilder::Add(const engine::Mesh& part, const engine::Matrix4x4& placement, int submesh, int bone) {
  // A part's indices count from its own first vertex, so they are shifted by the vertices already
  // held: after 24 of them, index 0 becomes 24.
  int base = static_cast<int>(vertices_.size());
  const auto& vertices = part.vertices();
  const auto& normals = part.normals();
  const auto& uv = part.uv();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices_.push_back(placement.MultiplyPoint3x4(vertices[i]));
    engine::Vector3 normal = i < normals.size() ? placement.MultiplyVector(normals[i]).normalized() : engine::Vector3::up;
    normals_.push_back(normal);
    uv_.push_back(i < uv.size() ? uv[i] : engine::Vector2{});
    // Boneless parts get a weight on bone 0 too, which keeps this array as long as the vertices.
    weights_.push_back(engine::BoneWeight::Rigid(bone < 0 ? 0 : bone));
  }
  if (bone >= 0) skinned_ = true;
  // Throws std::out_of_range for a submesh beyond the constructor's count.
  auto& target = triangles_.at(static_cast<std::size_t>(submesh));
  for (int index : part.triangles()) target.push_back(base + index);
  return *this;
}

std::shared_ptr<engine::Mesh> PartMeshBuilder::Build(std::string name, std::vector<engine::Matrix4x4> bindposes) const {
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  mesh->SetVertices(vertices_);
  mesh->SetNormals(normals_);
  mesh->SetUVs(uv_);
  if (skinned_) {
    mesh->SetBoneWeights(weights_);
    mesh->SetBindposes(std::move(bindposes));
  }
  mesh->SetSubMeshCount(static_cast<int>(triangles_.size()));
  for (std::size_t i = 0; i < triangles_.size(); ++i) mesh->SetTriangles(triangles_[i], static_cast<int>(i));
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace content
