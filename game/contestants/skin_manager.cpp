/*
 * Finds a slot's plan by linear scan; the result points into skinPlans, so growing that vector can
 * invalidate it.
 */
#include "game/contestants/skin_manager.h"

namespace marudo {

const SkinPlan* SkinManager::GetSkinPlan(SkinTypeName slot) const {
  for (const SkinPlan& plan : skinPlans) {
    if (plan.skinTypeName == slot) return &plan;
  }
  return nullptr;
}

}  // namespace marudo
