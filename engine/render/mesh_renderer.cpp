/*
 * Finds and remembers the object's MeshFilter and derives world bounds from its mesh.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/transform_bounds.h"

namespace engine {

MeshFilter* MeshRenderer::meshFilter() const {
  MeshFilter* filter = filter_.get();
  // While the reference reads null the lookup is repeated, so a filter added later is still found.
  if (filter == nullptr) {
    filter = GetComponent<MeshFilter>();
    filter_ = filter;
  }
  return filter;
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = meshFilter();
  if (filter == nullptr || !filter->sharedMesh()) return Renderer::bounds();
  // Reads sharedMesh(), since mesh() would make a copy just to measure it.
  return TransformBounds(filter->sharedMesh()->bounds(), transform().localToWorldMatrix());
}

}  // namespace engine
