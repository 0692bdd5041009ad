#pragma once
// Puts a mesh together from primitive parts: each part is placed by a matrix, goes into one
// submesh (one material slot) and, for a skinned body, moves rigidly with one bone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/render/mesh.h"

namespace content {

class PartMeshBuilder {
 public:
  explicit PartMeshBuilder(int submeshCount = 1) : triangles_(static_cast<std::size_t>(submeshCount)) {}

  // bone -1 leaves the vertices without bone weights (a mesh drawn by a MeshRenderer).
  PartMeshBuilder& Add(const engine::Mesh& part, const engine::Matrix4x4& placement, int submesh = 0, int bone = -1);

  // bindposes may be empty for an unskinned mesh.
  std::shared_ptr<engine::Mesh> Build(std::string name, std::vector<engine::Matrix4x4> bindposes = {}) const;

 private:
  std::vector<engine::Vector3> vertices_;
  std::vector<engine::Vector3> normals_;
  std::vector<engine::Vector2> uv_;
  std::vector<engine::BoneWeight> weights_;
  std::vector<std::vector<int>> triangles_;
  bool skinned_ = false;
};

}  // namespace content
