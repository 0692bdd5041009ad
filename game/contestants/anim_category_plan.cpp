/*
 * Stamps and appends an entry; the returned reference lasts until animTypes next reallocates.
 */
#include "game/contestants/anim_category_plan.h"

namespace marudo {

AnimType& AnimCategoryPlan::Add(AnimType type) {
  type.parentCategory = animCategoryName;
  animTypes.push_back(std::move(type));
  return animTypes.back();
}

}  // namespace marudo
