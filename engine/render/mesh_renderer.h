#pragma once
// Draws the MeshFilter's mesh of its object with its materials (one per submesh).
#include "engine/core/ref.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  // The mesh's local bounds carried to world space; the base box without a mesh.
  Bounds bounds() const override;

  // The MeshFilter of this object, remembered between calls because backends ask every frame.
  MeshFilter* meshFilter() const;

 private:
  mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
