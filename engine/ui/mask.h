#pragma once
// Clips the drawing and the ray casts of everything below it to its own rectangle. Needs a
// Graphic on the same object, as in the original engine (that graphic shapes the mask and is
// drawn only with showMaskGraphic).
#include "engine/core/behaviour.h"
#include "engine/ui/canvas_raycast_filter.h"

namespace engine {

class Graphic;
class RectTransform;

class Mask : public Behaviour, public ICanvasRaycastFilter {
 public:
  bool showMaskGraphic = true;

  // Active, enabled and with a graphic to mask with.
  bool MaskEnabled() const;
  Graphic* graphic() const;
  RectTransform* rectTransform() const;

  bool IsRaycastLocationValid(Vector2 screenPoint) const override;
};

}  // namespace engine
