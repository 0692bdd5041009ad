/*
 * Finds clips in two linear searches, first the category's plan, then the animation name within
 * it. The returned pointers lead into animCategoryPlans, so they hold only while those lists stay
 * unchanged.
 */
#include "game/contestants/animation_manager.h"

namespace marudo {

const AnimCategoryPlan* AnimationManager::GetCategoryPlan(AnimCategoryName category) const {
  for (const AnimCategoryPlan& plan : animCategoryPlans) {
    if (plan.animCategoryName == category) return &plan;
  }
  return nullptr;
}

// Pass Human: hand entries also carry a humanAnimTypeName, Idle by default, which would match
// without meaning anything.
const AnimClips* AnimationManager::GetAnimClips(AnimCategoryName category, HumanAnimTypeName name) const {
  const AnimCategoryPlan* plan = GetCategoryPlan(category);
  if (plan == nullptr) return nullptr;
  for (const AnimType& type : plan->animTypes) {
    if (type.humanAnimTypeName == name) return &type.animClips;
  }
  return nullptr;
}

const AnimClips* AnimationManager::GetAnimClips(AnimCategoryName category, RealHandAnimTypeName name) const {
  const AnimCategoryPlan* plan = GetCategoryPlan(category);
  if (plan == nullptr) return nullptr;
  for (const AnimType& type : plan->animTypes) {
    if (type.realHandAnimTypeName == name) return &type.animClips;
  }
  return nullptr;
}

}  // namespace marudo
