/*
 * Each setter rewrites one coordinate of one offset and keeps the other, so the edges can be set
 * in any order.
 */
#include "game/ui/widgets/rect_transform_extensions.h"

namespace marudo {

void RectTransformExtensions::SetLeft(engine::RectTransform& rt, float left) {
  rt.SetOffsetMin({left, rt.offsetMin().y});
}

void RectTransformExtensions::SetRight(engine::RectTransform& rt, float right) {
  rt.SetOffsetMax({-right, rt.offsetMax().y});
}

void RectTransformExtensions::SetTop(engine::RectTransform& rt, float top) {
  rt.SetOffsetMax({rt.offsetMax().x, -top});
}

void RectTransformExtensions::SetBottom(engine::RectTransform& rt, float bottom) {
  rt.SetOffsetMin({rt.offsetMin().x, bottom});
}

// The two InMinMax ends must differ, since their distance is the divisor. In = 15 mapped from (0,
// 10) to (100, 200) gives 100 + 15 * 100 / 10 = 250.
float RectTransformExtensions::RemapFloat(float In, engine::Vector2 InMinMax, engine::Vector2 OutMinMax) {
  return OutMinMax.x + (In - InMinMax.x) * (OutMinMax.y - OutMinMax.x) / (InMinMax.y - InMinMax.x);
}

}  // namespace marudo
