/*
 * Keeps a GPU copy of each mesh that gets drawn and refreshes it when the mesh's version changes.
 * Resolve is the way in: it finds the entry by the mesh's address and calls Upload if the copy is
 * missing or outdated. Upload interleaves the vertex data in scratch_, which it then reuses for
 * the indices. Entries hold meshes weakly, so the cache does not keep them alive, and Collect
 * frees the buffers of those that are gone. GL calls need the owning context to be current, in the
 * destructor too.
 */
#include "engine/gfx/gl/gl_mesh_cache.h"

#include <cstring>

#include "engine/gfx/gl/gl_program.h"

namespace engine {
namespace {

// Interleaved layout: position, normal, uv (floats), colour (4 bytes), then for skinned
// meshes four bone indices (bytes) and four weights (floats).
constexpr std::size_t kBaseStride = (3 + 3 + 2) * sizeof(float) + 4;
// The base is 8 * 4 + 4 = 36 bytes, and skinning adds 4 + 16 for 56. The attribute offsets in
// Upload must follow the same order.
constexpr std::size_t kSkinnedStride = kBaseStride + 4 + 4 * sizeof(float);

// Advances out past the copied bytes, so the order of the calls sets the vertex layout.
void Put(std::uint8_t*& out, const void* data, std::size_t size) {
  std::memcpy(out, data, size);
  out += size;
}

// Clamps first, as a value outside a byte's range would not convert properly; adding 0.5 rounds to
// nearest, so 0.5 becomes 128.
std::uint8_t Channel(float value) {
  const float clamped = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
  return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

// Indices that do not fit, such as -1 or 300, all become 255, so 254 is the highest index that
// stays distinct.
std::uint8_t BoneIndex(int index) { return static_cast<std::uint8_t>(index >= 0 && index < 255 ? index : 255); }

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.gpu);
}

// Returns null when there is nothing to draw. The pointer refers to the cache's own entry, so
// callers should not hold on to it once the mesh may be gone and Collect can erase it.
const GlMesh* GlMeshCache::Resolve(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->triangles().empty() || mesh->vertexCount() == 0) return nullptr;
  Entry& entry = entries_[mesh.get()];
  // A new mesh can be allocated at the address of a destroyed one. The weak pointer then no longer
  // yields this mesh, so the old buffers are freed and the entry starts afresh, even if the
  // versions happen to match.
  if (entry.uploaded && entry.source.lock() != mesh) {
    Free(entry.gpu);
    entry = Entry{};
  }
  if (!entry.uploaded || entry.version != mesh->version()) {
    entry.source = mesh;
    entry.version = mesh->version();
    entry.uploaded = true;
    Upload(*mesh, entry.gpu);
  }
  return &entry.gpu;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gpu) {
  const bool skinned = !mesh.boneWeights().empty();
  const std::size_t stride = skinned ? kSkinnedStride : kBaseStride;
  const std::size_t count = static_cast<std::size_t>(mesh.vertexCount());
  scratch_.resize(stride * count);
  const auto& vertices = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors();
  const auto& weights = mesh.boneWeights();
  std::uint8_t* out = scratch_.data();
  for (std::size_t i = 0; i < count; ++i) {
    const float position[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
    Put(out, position, sizeof position);
    // Arrays shorter than the vertex count are padded: normals and uv with 0, colours with opaque
    // white, which leaves a multiplied colour unchanged.
    const float normal[3] = {i < normals.size() ? normals[i].x : 0.0f, i < normals.size() ? normals[i].y : 0.0f,
                             i < normals.size() ? normals[i].z : 0.0f};
    Put(out, normal, sizeof normal);
    const float texcoord[2] = {i < uv.size() ? uv[i].x : 0.0f, i < uv.size() ? uv[i].y : 0.0f};
    Put(out, texcoord, sizeof texcoord);
    const std::uint8_t color[4] = {
        i < colors.size() ? Channel(colors[i].r) : std::uint8_t(255), i < colors.size() ? Channel(colors[i].g) : std::uint8_t(255),
        i < colors.size() ? Channel(colors[i].b) : std::uint8_t(255), i < colors.size() ? Channel(colors[i].a) : std::uint8_t(255)};
    Put(out, color, sizeof color);
    if (skinned) {
      // Relies on one BoneWeight per vertex once the mesh has any.
      const BoneWeight& w = weights[i];
      const std::uint8_t bones[4] = {BoneIndex(w.boneIndex0), BoneIndex(w.boneIndex1), BoneIndex(w.boneIndex2),
                                     BoneIndex(w.boneIndex3)};
      Put(out, bones, sizeof bones);
      const float weight[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
      Put(out, weight, sizeof weight);
    }
  }

  // Created once per entry; later uploads refill the same objects.
  if (gpu.vertexArray == 0) {
    gl_.GenVertexArrays(1, &gpu.vertexArray);
    gl_.GenBuffers(1, &gpu.vertexBuffer);
    gl_.GenBuffers(1, &gpu.indexBuffer);
  }
  // The index buffer binding belongs to the vertex array: bind it first.
  state_.BindVertexArray(gpu.vertexArray);
  gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
  const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  const auto s = static_cast<GLsizei>(stride);
  gl_.EnableVertexAttribArray(GlAttribute::kPosition);
  gl_.VertexAttribPointer(GlAttribute::kPosition, 3, GL_FLOAT, GL_FALSE, s, offset(0));
  if (!normals.empty()) {
    gl_.EnableVertexAttribArray(GlAttribute::kNormal);
  } else {
    // A disabled attribute reads one constant value for all vertices instead of the zeros in the
    // buffer. The vertex array remembers the setting, so it must be undone when a mesh loses its
    // normals.
    gl_.DisableVertexAttribArray(GlAttribute::kNormal);
  }
  gl_.VertexAttribPointer(GlAttribute::kNormal, 3, GL_FLOAT, GL_FALSE, s, offset(3 * sizeof(float)));
  gl_.EnableVertexAttribArray(GlAttribute::kUV);
  gl_.VertexAttribPointer(GlAttribute::kUV, 2, GL_FLOAT, GL_FALSE, s, offset(6 * sizeof(float)));
  gl_.EnableVertexAttribArray(GlAttribute::kColor);
  // GL_TRUE maps bytes 0..255 to 0..1 for the shader.
  gl_.VertexAttribPointer(GlAttribute::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, offset(8 * sizeof(float)));
  if (skinned) {
    gl_.EnableVertexAttribArray(GlAttribute::kBoneIndices);
    // The integer variant passes the indices as whole numbers; VertexAttribPointer would convert
    // them to floats.
    gl_.VertexAttribIPointer(GlAttribute::kBoneIndices, 4, GL_UNSIGNED_BYTE, s, offset(kBaseStride));
    gl_.EnableVertexAttribArray(GlAttribute::kBoneWeights);
    gl_.VertexAttribPointer(GlAttribute::kBoneWeights, 4, GL_FLOAT, GL_FALSE, s, offset(kBaseStride + 4));
  } else {
    gl_.DisableVertexAttribArray(GlAttribute::kBoneIndices);
    gl_.DisableVertexAttribArray(GlAttribute::kBoneWeights);
  }

  const auto& triangles = mesh.triangles();
  // With 65536 vertices the highest index is 65535, the last that fits in 16 bits.
  gpu.indexSize = count <= 65536 ? 2 : 4;
  gpu.indexType = gpu.indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  scratch_.resize(triangles.size() * static_cast<std::size_t>(gpu.indexSize));
  if (gpu.indexSize == 2) {
    auto* indices = reinterpret_cast<std::uint16_t*>(scratch_.data());
    for (std::size_t i = 0; i < triangles.size(); ++i) indices[i] = static_cast<std::uint16_t>(triangles[i]);
  } else {
    // A raw copy, which relies on the triangle indices being four bytes each.
    std::memcpy(scratch_.data(), triangles.data(), scratch_.size());
  }
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
  gpu.subMeshes = mesh.subMeshes();
  // Gives a mesh without submeshes a single one spanning all indices, so drawing code can loop
  // over subMeshes in every case.
  if (gpu.subMeshes.empty()) gpu.subMeshes.push_back({0, static_cast<int>(triangles.size())});
  gpu.indexCount = static_cast<int>(triangles.size());
  gpu.hasBoneWeights = skinned;
  gpu.vertexCount = static_cast<int>(count);
}

void GlMeshCache::Free(GlMesh& gpu) {
  // A zero vertex array means nothing was created. Resetting gpu below restores that state, so
  // freeing twice does no harm.
  if (gpu.vertexArray == 0) return;
  gl_.DeleteVertexArrays(1, &gpu.vertexArray);
  gl_.DeleteBuffers(1, &gpu.vertexBuffer);
  gl_.DeleteBuffers(1, &gpu.indexBuffer);
  gpu = GlMesh{};
  // A deleted vertex array that was bound reverts to 0 in GL; let the cache know.
  state_.Invalidate();
}

void GlMeshCache::Collect() {
  // Sweeps on one call in 60, which spreads the cost of walking all entries.
  if (--collectCountdown_ > 0) return;
  collectCountdown_ = 60;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      Free(it->second.gpu);
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
