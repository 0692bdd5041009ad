#pragma once
// Clips everything below it to its rectangle without needing a graphic (a scissor rather than
// a stencil in the original engine; the same effect for unrotated UI).
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_raycast_filter.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
 public:
  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

  bool IsRaycastLocationValid(Vector2 screenPoint) const override {
    const RectTransform* rect = rectTransform();
    return !isActiveAndEnabled() || rect == nullptr || rect->ContainsScreenPoint(screenPoint);
  }
};

}  // namespace engine
