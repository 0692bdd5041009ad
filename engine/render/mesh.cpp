/*
 * Holds vertex attributes and one index buffer cut into consecutive submesh ranges. Vertices come
 * first: attribute lengths and triangle indices are checked against the current vertex count when
 * they are set. Editing a submesh splices the shared buffer and shifts the ranges behind it,
 * keeping them contiguous. Successful geometry edits advance the version counter, while rejected
 * ones log an error and return before touching anything.
 */
#include "engine/render/mesh.h"

#include <string>

#include "engine/core/debug.h"

namespace engine {

// Attributes whose length still matches are kept, so moving the vertices of an unchanged layout
// preserves normals, uvs, colours and weights. Normals are not recomputed for the new positions.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  // Attributes of a different length would index past the new vertices.
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  if (colors_.size() != vertices_.size()) colors_.clear();
  if (boneWeights_.size() != vertices_.size()) boneWeights_.clear();
  RecalculateBounds();
  ++version_;
}

bool Mesh::CheckLength(std::size_t length, const char* attribute) const {
  // Length 0 passes because an empty array is how an attribute is removed.
  if (length == 0 || length == vertices_.size()) return true;
  Debug::LogError(std::string("Mesh '") + name + "': " + attribute + " has " + std::to_string(length) +
                  " entries for " + std::to_string(vertices_.size()) +
                  " vertices; set the vertices first and give one entry per vertex");
  return false;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!CheckLength(normals.size(), "normals")) return;
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
  if (!CheckLength(uv.size(), "uv")) return;
  uv_ = std::move(uv);
  ++version_;
}

void Mesh::SetColors(std::vector<Color> colors) {
  if (!CheckLength(colors.size(), "colors")) return;
  colors_ = std::move(colors);
  ++version_;
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
  if (!CheckLength(weights.size(), "boneWeights")) return;
  boneWeights_ = std::move(weights);
  ++version_;
}

// Indexed by bone rather than by vertex, so the length is not compared with the vertex count.
void Mesh::SetBindposes(std::vector<Matrix4x4> bindposes) {
  bindposes_ = std::move(bindposes);
  ++version_;
}

// All checks run before the first change, so a rejected call leaves both the indices and the
// ranges as they were.
void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
  const int count = subMeshCount();
  // Submesh 0 is allowed on a mesh without submeshes; it is created below, once the indices have
  // passed.
  if (submesh < 0 || (submesh >= count && !(submesh == 0 && count == 0))) {
    Debug::LogError("Mesh '" + name + "': SetTriangles for submesh " + std::to_string(submesh) + " of " +
                    std::to_string(count) + "; raise the submesh count first");
    return;
  }
  if (triangles.size() % 3 != 0) {
    Debug::LogError("Mesh '" + name + "': SetTriangles got " + std::to_string(triangles.size()) +
                    " indices, which is not a multiple of 3");
    return;
  }
  for (int index : triangles) {
    if (index < 0 || index >= vertexCount()) {
      Debug::LogError("Mesh '" + name + "': failed setting triangles, index " + std::to_string(index) +
                      " is outside the " + std::to_string(vertexCount()) + " vertices");
      return;
    }
  }
  if (count == 0) {
    subMeshes_.push_back(SubMeshDescriptor{0, 0});
  }
  SubMeshDescriptor& target = subMeshes_[static_cast<std::size_t>(submesh)];
  // How far the later ranges move. With ranges {0, 6} and {6, 3}, giving submesh 0 nine indices
  // makes delta 3, and the second range becomes {9, 3}.
  const int delta = static_cast<int>(triangles.size()) - target.indexCount;
  auto first = triangles_.begin() + target.indexStart;
  triangles_.erase(first, first + target.indexCount);
  // The position is computed afresh because erase invalidates iterators from the erased point on.
  triangles_.insert(triangles_.begin() + target.indexStart, triangles.begin(), triangles.end());
  target.indexCount = static_cast<int>(triangles.size());
  for (std::size_t i = static_cast<std::size_t>(submesh) + 1; i < subMeshes_.size(); ++i) {
    subMeshes_[i].indexStart += delta;
  }
  ++version_;
}

// Returns a copy of the range. The indices refer to the mesh's whole vertex array and are not
// rebased per submesh. An unknown submesh gives an empty list without logging.
std::vector<int> Mesh::GetTriangles(int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) return {};
  const SubMeshDescriptor& range = subMeshes_[static_cast<std::size_t>(submesh)];
  return std::vector<int>(triangles_.begin() + range.indexStart,
                          triangles_.begin() + range.indexStart + range.indexCount);
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 0) count = 0;
  while (subMeshCount() > count) {
    // Ranges follow one another in the buffer, so removing from the back leaves the starts of the
    // remaining ones valid.
    const SubMeshDescriptor last = subMeshes_.back();
    triangles_.erase(triangles_.begin() + last.indexStart, triangles_.begin() + last.indexStart + last.indexCount);
    subMeshes_.pop_back();
  }
  while (subMeshCount() < count) {
    // An empty range starts at the end of the buffer, where its triangles will be inserted later.
    // Several added together share that start until an earlier one is filled and shifts the rest.
    subMeshes_.push_back(SubMeshDescriptor{static_cast<int>(triangles_.size()), 0});
  }
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Seeded from a real vertex; starting at zero would stretch the box to the origin for a mesh
  // that lies away from it.
  Vector3 lo = vertices_.front();
  Vector3 hi = lo;
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

// Sums the face vectors at each corner's vertex, then normalises once. Triangles sharing a vertex
// index therefore blend into a smooth normal, across submeshes too, since the loop runs over the
// whole index buffer.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size(), Vector3::zero);
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    // For corners (0,0,0), (2,0,0) and (0,2,0) the cross product below is (0,0,4): length 4 for an
    // area of 2. Swapping two corners would flip its sign.
    const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Unnormalised: its length is twice the triangle's area, which weights the sum.
    const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (Vector3& n : sums) n = n.normalized();
  normals_ = std::move(sums);
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  boneWeights_.clear();
  triangles_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  // The counter moves on instead of restarting at 0, so a number seen before the clear is not
  // mistaken for the current one.
  ++version_;
}

}  // namespace engine
