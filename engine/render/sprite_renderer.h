#pragma once
// Draws a sprite in the world on the object's xy plane, tinted by color.
#include <memory>

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white;
  bool flipX = false;
  bool flipY = false;

  // The sprite's rectangle (placed by its pivot) in world space; the base box without one.
  Bounds bounds() const override;
};

}  // namespace engine
