#pragma once
// Plays clips by name on a body's animator through two alternating slots. The controller
// (designer data) has two states whose placeholder clips are "SimpleAnimator_MasterAnim_0"
// and "SimpleAnimator_MasterAnim_1", an int "AnimNum" naming the target state, a trigger
// "AnimTrigger" starting the blend into it and a float "AnimSpeed" scaling playback. Each play
// keeps the running clip in the current slot, puts the new one in the other and blends over,
// so a second play in the same frame replaces the first one's clip before it ever shows.
#include <array>
#include <memory>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/mono_behaviour.h"
#include "game/contestants/anim_category_name.h"
#include "game/contestants/animation_manager.h"
#include "game/contestants/human_anim_type_name.h"
#include "game/contestants/real_hand_anim_type_name.h"

namespace marudo {

class SimpleAnimator : public engine::MonoBehaviour {
 public:
  using ClipPtr = std::shared_ptr<engine::AnimationClip>;

  ClipPtr nowClip;

  // The first clip of the set, or a uniformly random one. Null (logged) when the catalogue
  // has no such set or the set is empty.
  ClipPtr PlayAnim(AnimCategoryName category, HumanAnimTypeName name, bool isRandom, float speed);
  ClipPtr PlayAnim(AnimCategoryName category, HumanAnimTypeName name, int index, float speed);
  ClipPtr PlayAnim(AnimCategoryName category, RealHandAnimTypeName name, bool isRandom, float speed);
  // Chooses as PlayAnim would, without playing.
  ClipPtr GetAnim(AnimCategoryName category, HumanAnimTypeName name, bool isRandom, float speed);

  ClipPtr SetAnimationClipByIndex(const AnimClips& clips, int index, float speed);
  ClipPtr SetAnimationClip(ClipPtr clip, float speed);

  // The slot playing now (the animator's "AnimNum") and the one the next play fills.
  int nowAnimNum() const;
  int nextAnimNum() const { return 1 - nowAnimNum(); }
  engine::Animator* thisAnimator() const;

  static constexpr const char* kMasterAnimPrefix = "SimpleAnimator_MasterAnim_";

 private:
  ClipPtr Choose(const AnimClips* clips, bool isRandom, std::string_view category, std::string_view name) const;
  // The override the next play hands the animator: one of two kept here that the animator
  // does not play and nobody else holds, or a new one in its place.
  const std::shared_ptr<engine::AnimatorOverrideController>& SpareOverride(const engine::RuntimeAnimatorController* playing);

  std::array<std::shared_ptr<engine::AnimatorOverrideController>, 2> overrides_;
};

}  // namespace marudo
