#pragma once
// GL copies of meshes: one vertex array with its vertex and index buffers per Mesh object,
// re-uploaded when the mesh's version() moves on and freed once the mesh is gone (the cache
// holds weak references). Vertices are interleaved; attributes a mesh lacks are left to
// the attribute defaults (white colour, zero normal), and bone indices and weights are
// stored only for meshes that have them.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gfx/gl/gl_api.h"
#include "engine/gfx/gl/gl_state_cache.h"
#include "engine/render/mesh.h"

namespace engine {

struct GlMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLenum indexType = GL_UNSIGNED_SHORT;
  int indexSize = 2;
  std::vector<SubMeshDescriptor> subMeshes;
  int indexCount = 0;  // all submeshes
  bool hasBoneWeights = false;
  int vertexCount = 0;
};

class GlMeshCache {
 public:
  GlMeshCache(const GlApi& gl, GlStateCache& state) : gl_(gl), state_(state) {}
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Null for no mesh or one without triangles. Valid until the next Resolve or Collect.
  const GlMesh* Resolve(const std::shared_ptr<Mesh>& mesh);

  // Frees the GL side of meshes that no longer exist; call once per frame.
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<Mesh> source;
    std::uint64_t version = 0;
    bool uploaded = false;
    GlMesh gpu;
  };

  void Upload(const Mesh& mesh, GlMesh& gpu);
  void Free(GlMesh& gpu);

  const GlApi& gl_;
  GlStateCache& state_;
  std::unordered_map<const Mesh*, Entry> entries_;
  std::vector<std::uint8_t> scratch_;
  int collectCountdown_ = 0;
};

}  // namespace engine
