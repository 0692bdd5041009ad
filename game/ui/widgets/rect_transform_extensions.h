#pragma once
// Edge setters for stretched rectangles (offsets from the anchors, in canvas units; right and
// top are insets, so positive values move the edge inwards) and an unclamped linear remap.
#include "engine/core/vector2.h"
#include "engine/ui/rect_transform.h"

namespace marudo {

class RectTransformExtensions {
 public:
  static void SetLeft(engine::RectTransform& rt, float left);
  static void SetRight(engine::RectTransform& rt, float right);
  static void SetTop(engine::RectTransform& rt, float top);
  static void SetBottom(engine::RectTransform& rt, float bottom);
  // InMinMax and OutMinMax hold (min, max) in x and y.
  static float RemapFloat(float In, engine::Vector2 InMinMax, engine::Vector2 OutMinMax);
};

}  // namespace marudo
