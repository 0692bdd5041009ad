#pragma once
// A rectangle of a texture drawn as a picture. rect is in texture pixels (origin lower-left),
// pivot is normalised within rect ((0.5, 0.5) = centre), and pixelsPerUnit converts pixels to
// world units for sprites drawn in the world. Held by std::shared_ptr<Sprite>; the texture is
// shared with every other sprite cut from it.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/core/vector4.h"
#include "engine/render/texture2d.h"

namespace engine {

class Sprite {
 public:
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  // Nine-slice borders in pixels: left, bottom, right, top. Zero means no slicing.
  Vector4 border;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                        Vector4 border = {}) {
    auto sprite = std::make_shared<Sprite>();
    if (texture) sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->border = border;
    return sprite;
  }

  // Size in world units.
  Vector2 bounds() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

  // Texture coordinates (0…1) of rect's min and max corners; zero without a texture.
  Vector2 uvMin() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {};
    return {rect.x / texture->width(), rect.y / texture->height()};
  }
  Vector2 uvMax() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {};
    return {rect.xMax() / texture->width(), rect.yMax() / texture->height()};
  }
};

}  // namespace engine
