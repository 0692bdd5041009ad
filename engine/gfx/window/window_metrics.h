#pragma once
// Both sizes of a window. SDL reports mouse positions in window points, GL draws in drawable
// pixels; on a high-DPI display there are more pixels than points (2 × 2 per point on a
// doubled screen), elsewhere the two are equal.
namespace engine {

struct WindowMetrics {
  int windowWidth = 0;  // points
  int windowHeight = 0;
  int drawableWidth = 0;  // pixels
  int drawableHeight = 0;

  // Drawable pixels per window point; 1 for an empty window.
  float scaleX() const { return windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1.0f; }
  float scaleY() const { return windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1.0f; }
};

}  // namespace engine
