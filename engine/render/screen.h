#pragma once
// The size of the game's screen in pixels, as the original engine's Screen. The window (or the
// headless host) sets it; cameras and canvases read it every frame. The default is the phone
// portrait the game was laid out for, so headless runs and tests see the same proportions.
// Main thread only.
#include "engine/core/rect.h"

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 621;
  static constexpr int kDefaultHeight = 1344;
  static constexpr float kDefaultDpi = 400.0f;

  static int width() { return width_; }
  static int height() { return height_; }
  // Dots per inch of the display; a typical phone's unless the host knows better.
  static float dpi() { return dpi_; }
  // The whole screen: desktop windows have no notch.
  static Rect safeArea() { return Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)); }

  // Sizes below 1 pixel are raised to 1 so that aspect ratios stay finite.
  static void SetSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
  }
  static void SetDpi(float dpi) { dpi_ = dpi > 0.0f ? dpi : kDefaultDpi; }
  static void Reset() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    dpi_ = kDefaultDpi;
  }

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline float dpi_ = kDefaultDpi;
};

}  // namespace engine
