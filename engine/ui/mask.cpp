/*
 * Decides whether a screen point passes a mask, by testing it against the mask's own rectangle.
 */
#include "engine/ui/mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Mask::MaskEnabled() const { return isActiveAndEnabled() && graphic() != nullptr && rectTransform() != nullptr; }

bool Mask::IsRaycastLocationValid(Vector2 screenPoint) const {
  // A mask that is inactive or lacks its graphic or RectTransform lets every point through.
  if (!MaskEnabled()) return true;
  return rectTransform()->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
