#pragma once
// An off-screen picture that a camera or the video player draws into. Its colour buffer is a
// Texture2D, so anything that shows a texture (a raw image, a material) can show a render
// texture by holding colorBuffer(); writers call Apply() on it after filling the pixels.
// Held by std::shared_ptr<RenderTexture>.
#include <memory>
#include <string>

#include "engine/render/texture2d.h"

namespace engine {

class RenderTexture {
 public:
  // depth is the depth buffer's bits (0, 16 or 24), kept for backends that draw 3D into it.
  RenderTexture(int width, int height, int depth = 24, std::string name = {})
      : name(std::move(name)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), depth_(depth) {}

  std::string name;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  // Sizes below 1 become 1. A created buffer is resized at once (its pixels cleared).
  void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    if (color_) color_->Resize(width_, height_);
  }

  // Allocates the colour buffer (transparent black) if it is not there yet.
  bool Create() {
    if (!color_) color_ = std::make_shared<Texture2D>(width_, height_, name);
    return true;
  }
  void Release() { color_.reset(); }
  bool IsCreated() const { return color_ != nullptr; }

  // Created on first use.
  const std::shared_ptr<Texture2D>& colorBuffer() {
    Create();
    return color_;
  }

 private:
  int width_ = 1;
  int height_ = 1;
  int depth_ = 24;
  std::shared_ptr<Texture2D> color_;
};

}  // namespace engine
