#pragma once
// Pixels read back from a frame: 8-bit RGBA, rows top-down (row 0 is the top of the picture,
// as in a PNG file), tightly packed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace engine {

struct Rgba8Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top; no bounds check beyond the debug assertion.
  Color32 At(int x, int y) const;
  // Throws std::runtime_error naming the path when the file cannot be written or the image is
  // empty.
  void SavePng(const std::string& path) const;
};

}  // namespace engine
