#pragma once
// The clips that stand for one animation name. Callers play the first or a random one, so a
// crowd does not move in step.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "game/contestants/anim_category_name.h"
#include "game/contestants/human_anim_type_name.h"
#include "game/contestants/real_hand_anim_type_name.h"

namespace marudo {

struct AnimType {
  // Only the name of the owning category is meaningful.
  HumanAnimTypeName humanAnimTypeName = HumanAnimTypeName::Idle;
  RealHandAnimTypeName realHandAnimTypeName = RealHandAnimTypeName::Close;
  std::vector<std::shared_ptr<engine::AnimationClip>> animClips;

  // The category whose list holds this entry; AnimCategoryPlan::Add keeps it.
  AnimCategoryName parentAnimCategoryPlan() const { return parentCategory; }
  bool isHuman() const { return parentCategory == AnimCategoryName::Human; }
  bool isHand() const { return parentCategory == AnimCategoryName::RealHand; }
  // Where the clips were authored: "Assets/06.Animations/<category>/<animation>".
  std::string folderName() const;

  AnimCategoryName parentCategory = AnimCategoryName::Human;
};

}  // namespace marudo
