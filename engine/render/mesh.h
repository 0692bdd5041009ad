#pragma once
// Triangle geometry in the object's local space. Meshes are assets held by std::shared_ptr and
// shared by every renderer that draws them. Front faces wind clockwise seen from outside, as
// in the original engine: for a front triangle (a, b, c), Cross(b - a, c - a) points out.
//
// Every setter bumps version() so a backend knows when to upload again. Attribute arrays
// other than vertices are either empty or as long as vertices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/render/bone_weight.h"

namespace engine {

// A range of the index buffer drawn with one material.
struct SubMeshDescriptor {
  int indexStart = 0;
  int indexCount = 0;
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}

  std::string name;

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  // Per bone: the inverse of the bone's local-to-mesh matrix in the bind pose.
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }

  void SetVertices(std::vector<Vector3> vertices);
  // The attribute setters log an error and leave the mesh as it was when the length does not
  // match the vertex count (empty clears the attribute).
  void SetNormals(std::vector<Vector3> normals);
  void SetUVs(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> colors);
  void SetBoneWeights(std::vector<BoneWeight> weights);
  void SetBindposes(std::vector<Matrix4x4> bindposes);

  // Every index of every submesh, three per triangle.
  const std::vector<int>& triangles() const { return triangles_; }
  // Replaces the whole index buffer as a single submesh.
  void SetTriangles(std::vector<int> triangles) { SetTriangles(std::move(triangles), 0); }
  // Replaces one submesh's triangles; submesh must be below subMeshCount() (or 0 on an empty
  // mesh). Indices outside the vertices, or a count that is not a multiple of three, log an
  // error and change nothing, as in the original engine.
  void SetTriangles(std::vector<int> triangles, int submesh);
  std::vector<int> GetTriangles(int submesh) const;
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Grows with empty submeshes or drops the last ones (their indices go too).
  void SetSubMeshCount(int count);
  const std::vector<SubMeshDescriptor>& subMeshes() const { return subMeshes_; }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Local-space box around the vertices; recalculated by SetVertices and RecalculateBounds.
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  void RecalculateBounds();
  // Area-weighted face normals per vertex; vertices shared only by position (seams) are not
  // welded, so hard edges stay hard. Vertices in no triangle get a zero normal.
  void RecalculateNormals();

  void Clear();

  std::uint64_t version() const { return version_; }

 private:
  bool CheckLength(std::size_t length, const char* attribute) const;

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<int> triangles_;
  std::vector<SubMeshDescriptor> subMeshes_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
