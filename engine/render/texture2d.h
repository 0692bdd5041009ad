#pragma once
// CPU-side RGBA8 picture. Row 0 is the bottom row, as in the original engine, so pixel (0, 0)
// is the lower-left corner. Pixel edits stay on the CPU until Apply() bumps version(); a GPU
// backend compares version() with what it last uploaded and re-uploads when they differ.
// Held by std::shared_ptr<Texture2D>; sprites, fonts and raw images share one instance.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/mathf.h"

namespace engine {

enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

class Texture2D {
 public:
  Texture2D() = default;
  // Starts fully transparent black. Negative sizes are treated as 0.
  Texture2D(int width, int height, std::string name = {}) : name(std::move(name)) { Resize(width, height); }

  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint64_t version() const { return version_; }

  // Discards the old pixels (transparent black afterwards), as the original engine's Reinitialize.
  void Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32(0, 0, 0, 0));
  }

  // Coordinates outside the texture are clamped to the edge, so sampling never reads out of bounds.
  Color GetPixel(int x, int y) const { return Color(GetPixel32(x, y)); }
  Color32 GetPixel32(int x, int y) const {
    if (pixels_.empty()) return Color32(0, 0, 0, 0);
    return pixels_[Index(Mathf::Clamp(x, 0, width_ - 1), Mathf::Clamp(y, 0, height_ - 1))];
  }
  // Writes outside the texture are ignored.
  void SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32(color)); }
  void SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[Index(x, y)] = color;
  }

  // Row-major, bottom row first; width() * height() entries.
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  // Returns false (pixels untouched) when the count does not match width() * height().
  bool SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size()) return false;
    pixels_ = std::move(pixels);
    return true;
  }
  // For bulk writers (decoders, the glyph atlas) that fill rows directly.
  std::vector<Color32>& MutablePixels() { return pixels_; }

  void Apply() { ++version_; }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
