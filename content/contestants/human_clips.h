#pragma once
// The animation catalogue of contestants and devils: a clip set for every HumanAnimTypeName
// (several variants where a crowd should not move in step, and Attack's third clip is the
// kick) and both RealHandAnimTypeNames for the devil's real hand. Built once; the clips are
// shared by every animator.
#include <vector>

#include "game/contestants/anim_category_plan.h"

namespace content {

const std::vector<marudo::AnimCategoryPlan>& ContestantAnimCategoryPlans();

}  // namespace content
