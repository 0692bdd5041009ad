#pragma once
// The scene's catalogue of animation clips: per category, the clip sets by animation name.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/mono_behaviour.h"
#include "game/common/scene_singleton.h"
#include "game/contestants/anim_category_plan.h"

namespace marudo {

using AnimClips = std::vector<std::shared_ptr<engine::AnimationClip>>;

class AnimationManager : public engine::MonoBehaviour, public SceneSingleton<AnimationManager> {
 public:
  std::vector<AnimCategoryPlan> animCategoryPlans;

  // First match; null when there is none (a data fault the caller cannot get past).
  const AnimCategoryPlan* GetCategoryPlan(AnimCategoryName category) const;
  const AnimClips* GetAnimClips(AnimCategoryName category, HumanAnimTypeName name) const;
  const AnimClips* GetAnimClips(AnimCategoryName category, RealHandAnimTypeName name) const;

  // Unlike the other managers, a missing catalogue reports this text (kept byte for byte).
  static std::string_view SingletonMissingMessage() { return "?????? ????????"; }
};

}  // namespace marudo
