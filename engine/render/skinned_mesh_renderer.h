#pragma once
// Draws a mesh whose vertices follow bones. A vertex's world position is the blend, by its
// BoneWeight, of bones[i].localToWorld * bindposes[i] * vertex; a mesh without bone weights
// follows rootBone (or this object) rigidly. Bodies made of rigid parts, one bone per part,
// are the common case here.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  // Indexed like the mesh's bindposes; a destroyed bone leaves its vertices out.
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;

  // The current pose's world box: per bone, the box of the vertices it moves, carried by the
  // bone. Exact for rigid parts and never smaller than the skinned mesh.
  Bounds bounds() const override;

  // The skinned vertices and normals of the current pose, in this object's local space, into
  // out (which gets the mesh's other attributes and triangles too).
  void BakeMesh(Mesh& out) const;

  // bones[i].localToWorld * bindposes[i]; identity for a missing bone or bind pose.
  Matrix4x4 SkinningMatrix(int bone) const;

 private:
  void RefreshBoneBoxes() const;

  std::shared_ptr<Mesh> mesh_;
  // Per bone, the bind-space box of its vertices; rebuilt when the mesh or its version changes.
  mutable std::vector<Bounds> boneBoxes_;
  mutable std::vector<bool> boneUsed_;
  mutable const Mesh* boxesMesh_ = nullptr;
  mutable std::uint64_t boxesVersion_ = 0;
};

}  // namespace engine
