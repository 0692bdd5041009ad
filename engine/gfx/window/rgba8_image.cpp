/*
 * Reads single pixels out of a packed RGBA buffer and writes the whole buffer as a PNG.
 */
#include "engine/gfx/window/rgba8_image.h"

#include <cassert>
#include <stdexcept>

#include <stb/stb_image_write.h>

namespace engine {

Color32 Rgba8Image::At(int x, int y) const {
  assert(x >= 0 && x < width && y >= 0 && y < height);
  // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::size_t offset = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  return Color32(pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]);
}

void Rgba8Image::SavePng(const std::string& path) const {
  // Also refuses a pixel buffer too short for the stated size, which the encoder would read past.
  if (empty() || pixels.size() < std::size_t(width) * std::size_t(height) * 4) {
    throw std::runtime_error("Rgba8Image: nothing to write to '" + path + "' (the image is empty)");
  }
  if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
    throw std::runtime_error("Rgba8Image: could not write the PNG '" + path +
                             "'; check that its folder exists and is writable");
  }
}

}  // namespace engine
