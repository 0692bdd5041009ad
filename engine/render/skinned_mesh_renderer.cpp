/*
 * Works out where a mesh deformed by bones lies and can write the deformed shape into another
 * mesh. bounds() avoids skinning each vertex: it caches one box per bone in that bone's own space,
 * then moves those boxes by the current bone transforms and joins them. BakeMesh does the full
 * weighted blend on the CPU and gives the result in this object's local space. Both skip bones
 * that are missing from the bones list or null.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>

#include "engine/render/transform_bounds.h"

namespace engine {

Matrix4x4 SkinnedMeshRenderer::SkinningMatrix(int bone) const {
  if (!mesh_ || bone < 0 || bone >= static_cast<int>(bones.size())) return Matrix4x4::identity;
  const Transform* t = bones[static_cast<std::size_t>(bone)].get();
  if (t == nullptr) return Matrix4x4::identity;
  const auto& bindposes = mesh_->bindposes();
  const Matrix4x4 bind = bone < static_cast<int>(bindposes.size()) ? bindposes[static_cast<std::size_t>(bone)] : Matrix4x4::identity;
  // Read right to left: the bind pose takes a mesh-space point into the bone's space, then the
  // bone's current transform takes it to world space.
  return t->localToWorldMatrix() * bind;
}

void SkinnedMeshRenderer::RefreshBoneBoxes() const {
  // The boxes depend only on mesh data, not on the pose, so moving bones does not rebuild them;
  // another mesh or a new version does.
  if (boxesMesh_ == mesh_.get() && boxesVersion_ == mesh_->version()) return;
  boxesMesh_ = mesh_.get();
  boxesVersion_ = mesh_->version();
  const auto& vertices = mesh_->vertices();
  const auto& weights = mesh_->boneWeights();
  const auto& bindposes = mesh_->bindposes();
  // Sized to cover the highest bone index in the weights as well as the bind poses: 2 bind poses
  // and an index of 4 give 5 entries, so include can index without a range check.
  std::size_t boneCount = bindposes.size();
  for (const BoneWeight& w : weights) {
    for (int index : {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3}) {
      if (index >= 0) boneCount = std::max(boneCount, static_cast<std::size_t>(index) + 1);
    }
  }
  boneBoxes_.assign(boneCount, Bounds());
  boneUsed_.assign(boneCount, false);
  auto include = [&](int bone, float weight, const Vector3& vertex) {
    // Unused influence slots carry zero weight; counting them would stretch a bone's box over
    // vertices it does not move.
    if (bone < 0 || weight <= 0.0f) return;
    const auto b = static_cast<std::size_t>(bone);
    const Vector3 local = b < bindposes.size() ? bindposes[b].MultiplyPoint3x4(vertex) : vertex;
    if (!boneUsed_[b]) {
      boneBoxes_[b] = Bounds(local, Vector3::zero);
      boneUsed_[b] = true;
    } else {
      boneBoxes_[b].Encapsulate(local);
    }
  };
  for (std::size_t i = 0; i < weights.size() && i < vertices.size(); ++i) {
    const BoneWeight& w = weights[i];
    include(w.boneIndex0, w.weight0, vertices[i]);
    include(w.boneIndex1, w.weight1, vertices[i]);
    include(w.boneIndex2, w.weight2, vertices[i]);
    include(w.boneIndex3, w.weight3, vertices[i]);
  }
}

Bounds SkinnedMeshRenderer::bounds() const {
  if (!mesh_ || mesh_->vertexCount() == 0) return Renderer::bounds();
  if (mesh_->boneWeights().empty() || bones.empty()) {
    // Without weights or bones the mesh moves rigidly, following the root bone if one is set and
    // otherwise this object.
    const Transform* anchor = rootBone ? rootBone.get() : &transform();
    return TransformBounds(mesh_->bounds(), anchor->localToWorldMatrix());
  }
  RefreshBoneBoxes();
  bool any = false;
  Bounds world;
  for (std::size_t b = 0; b < boneBoxes_.size(); ++b) {
    if (!boneUsed_[b] || b >= bones.size() || !bones[b]) continue;
    // A blended vertex is a weighted average of its positions under each bone, so it lies within
    // the union of these boxes.
    const Bounds box = TransformBounds(boneBoxes_[b], bones[b]->localToWorldMatrix());
    if (!any) {
      world = box;
      any = true;
    } else {
      world.Encapsulate(box);
    }
  }
  return any ? world : Renderer::bounds();
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  if (!mesh_) {
    out.Clear();
    return;
  }
  out = *mesh_;
  const auto& weights = mesh_->boneWeights();
  if (weights.empty() || bones.empty()) return;
  const Matrix4x4 toLocal = transform().worldToLocalMatrix();
  std::vector<Matrix4x4> matrices;
  matrices.reserve(bones.size());
  // Skinning yields world positions; toLocal brings them back to the space in which a mesh's
  // vertices are stored.
  for (std::size_t b = 0; b < bones.size(); ++b) matrices.push_back(toLocal * SkinningMatrix(static_cast<int>(b)));

  const auto& vertices = mesh_->vertices();
  const auto& normals = mesh_->normals();
  std::vector<Vector3> skinned(vertices.size());
  std::vector<Vector3> skinnedNormals(normals.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const BoneWeight& w = weights[i];
    Vector3 position, normal;
    float total = 0.0f;
    auto add = [&](int bone, float weight) {
      if (weight <= 0.0f || bone < 0 || bone >= static_cast<int>(matrices.size()) || !bones[static_cast<std::size_t>(bone)]) return;
      const Matrix4x4& m = matrices[static_cast<std::size_t>(bone)];
      position += m.MultiplyPoint3x4(vertices[i]) * weight;
      if (i < normals.size()) normal += m.MultiplyVector(normals[i]) * weight;
      total += weight;
    };
    add(w.boneIndex0, w.weight0);
    add(w.boneIndex1, w.weight1);
    add(w.boneIndex2, w.weight2);
    add(w.boneIndex3, w.weight3);
    // Dividing by the weight actually applied makes up for skipped bones: with 0.5 and 0.3 used
    // and 0.2 skipped, total is 0.8 and the shares become 0.625 and 0.375. Otherwise the vertex
    // would be pulled towards the local origin. With no usable bone it keeps its original
    // position.
    skinned[i] = total > 0.0f ? position / total : vertices[i];
    if (i < normals.size()) skinnedNormals[i] = total > 0.0f ? normal.normalized() : normals[i];
  }
  out.SetVertices(std::move(skinned));
  out.SetNormals(std::move(skinnedNormals));
}

}  // namespace engine
