#pragma once
// Fades and gates a whole UI subtree: alpha multiplies every graphic below, interactable
// switches its selectables, blocksRaycasts false lets ray casts pass through it. Groups
// multiply down the hierarchy until one with ignoreParentGroups.
#include "engine/core/behaviour.h"
#include "engine/ui/canvas_raycast_filter.h"

namespace engine {

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  bool IsRaycastLocationValid(Vector2) const override { return blocksRaycasts; }

  // Product of the enabled groups' alphas from the transform up.
  static float EffectiveAlpha(const Transform& from);
  // False when an enabled group on the way up is not interactable.
  static bool AllowsInteraction(const Transform& from);
};

}  // namespace engine
