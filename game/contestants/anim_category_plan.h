#pragma once
#include <vector>

#include "game/contestants/anim_category_name.h"
#include "game/contestants/anim_type.h"

namespace marudo {

struct AnimCategoryPlan {
  AnimCategoryName animCategoryName = AnimCategoryName::Human;
  std::vector<AnimType> animTypes;

  // Appends the entry and marks it as this category's.
  AnimType& Add(AnimType type);
};

}  // namespace marudo
