#include "engine/render/sprite_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/transform_bounds.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Renderer::bounds();
  const Vector2 size = sprite->bounds();
  // The pivot is the object's origin; flipping mirrors the rectangle about it.
  float left = -sprite->pivot.x * size.x;
  float bottom = -sprite->pivot.y * size.y;
  if (flipX) left = -(left + size.x);
  if (flipY) bottom = -(bottom + size.y);
  const Bounds local(Vector3(left + size.x * 0.5f, bottom + size.y * 0.5f, 0.0f), Vector3(size.x, size.y, 0.0f));
  return TransformBounds(local, transform().localToWorldMatrix());
}

}  // namespace engine
