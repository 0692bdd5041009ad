/*
 * Walks from a transform up through its ancestors and combines the enabled groups it meets: alphas
 * multiply, so 0.5 under 0.5 gives 0.25, while one non-interactable group is enough to refuse
 * interaction.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"

namespace engine {

float CanvasGroup::EffectiveAlpha(const Transform& from) {
  float alpha = 1.0f;
  for (const Transform* t = &from; t != nullptr; t = t->parent()) {
    const auto* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group == nullptr || !group->enabled()) continue;
    alpha *= Mathf::Clamp01(group->alpha);
    // Tested last, so this group's own alpha still counts.
    if (group->ignoreParentGroups) break;
  }
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const Transform& from) {
  for (const Transform* t = &from; t != nullptr; t = t->parent()) {
    const auto* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group == nullptr || !group->enabled()) continue;
    if (!group->interactable) return false;
    if (group->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace engine
