#pragma once
// One on-screen hint: its picture's show/hide animation.
#include "engine/core/ref.h"
#include "game/common/tutorial_type_name.h"
#include "game/ui/widgets/simple_anim.h"

namespace marudo {

struct TutorialPlan {
  TutorialTypeName tutorialTypeName = TutorialTypeName::LeftHand;
  engine::Ref<SimpleAnim> tutorialImg;
};

}  // namespace marudo
