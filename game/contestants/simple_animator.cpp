/*
 * Turns a category and a name into a clip blending in on the body's animator. The PlayAnim forms
 * fetch a clip set from the AnimationManager, take one clip from it and end in SetAnimationClip,
 * the one method here that changes the animator. It alternates between two slots and between two
 * kept override controllers, so what is playing is not edited in place. The slot number lives in
 * the animator's AnimNum, not in a field.
 */
#include "game/contestants/simple_animator.h"

#include <string>

#include "engine/animation/animator_override_controller.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"

namespace marudo {

namespace {

constexpr const char* kAnimNum = "AnimNum";
constexpr const char* kAnimTrigger = "AnimTrigger";
constexpr const char* kAnimSpeed = "AnimSpeed";

// The two slot clips' names, made once: they are longer than a short string.
const std::string& SlotClipName(int slot) {
  static const std::array<std::string, 2> names{std::string(SimpleAnimator::kMasterAnimPrefix) + "0",
                                                std::string(SimpleAnimator::kMasterAnimPrefix) + "1"};
  return names[static_cast<std::size_t>(slot)];
}

// A scene without an AnimationManager gives null just like a missing set, so callers handle both
// in one way. The auto parameter serves both name enums.
const AnimClips* Lookup(AnimCategoryName category, auto name) {
  AnimationManager* manager = AnimationManager::Instance();
  return manager != nullptr ? manager->GetAnimClips(category, name) : nullptr;
}

}  // namespace

engine::Animator* SimpleAnimator::thisAnimator() const { return GetComponent<engine::Animator>(); }

// Without an animator this answers 0, which makes nextAnimNum 1.
int SimpleAnimator::nowAnimNum() const {
  engine::Animator* animator = thisAnimator();
  return animator != nullptr ? animator->GetInteger(kAnimNum) : 0;
}

SimpleAnimator::ClipPtr SimpleAnimator::Choose(const AnimClips* clips, bool isRandom, std::string_view category,
                                               std::string_view name) const {
  if (clips == nullptr || clips->empty()) {
    engine::Debug::LogError(std::string("SimpleAnimator: the AnimationManager catalogue has no clips for ") +
                                std::string(category) + "/" + std::string(name) +
                                "; add an AnimType with at least one clip for it",
                            this);
    return nullptr;
  }
  int index = isRandom ? engine::Random::Range(0, static_cast<int>(clips->size())) : 0;
  return (*clips)[static_cast<std::size_t>(index)];
}

SimpleAnimator::ClipPtr SimpleAnimator::PlayAnim(AnimCategoryName category, HumanAnimTypeName name, bool isRandom, float speed) {
  ClipPtr clip = Choose(Lookup(category, name), isRandom, ToString(category), ToString(name));
  return clip ? SetAnimationClip(std::move(clip), speed) : nullptr;
}

SimpleAnimator::ClipPtr SimpleAnimator::PlayAnim(AnimCategoryName category, HumanAnimTypeName name, int index, float speed) {
  const AnimClips* clips = Lookup(category, name);
  if (clips == nullptr) {
    // Called only for its error message: a null set takes the logging branch. An empty set goes on
    // instead and is reported as an index out of range.
    Choose(clips, false, ToString(category), ToString(name));
    return nullptr;
  }
  return SetAnimationClipByIndex(*clips, index, speed);
}

SimpleAnimator::ClipPtr SimpleAnimator::PlayAnim(AnimCategoryName category, RealHandAnimTypeName name, bool isRandom, float speed) {
  ClipPtr clip = Choose(Lookup(category, name), isRandom, ToString(category), ToString(name));
  return clip ? SetAnimationClip(std::move(clip), speed) : nullptr;
}

// The speed is ignored; it only keeps the signature in step with PlayAnim.
SimpleAnimator::ClipPtr SimpleAnimator::GetAnim(AnimCategoryName category, HumanAnimTypeName name, bool isRandom, float) {
  return Choose(Lookup(category, name), isRandom, ToString(category), ToString(name));
}

SimpleAnimator::ClipPtr SimpleAnimator::SetAnimationClipByIndex(const AnimClips& clips, int index, float speed) {
  // Checked while the index is still signed, since -1 cast to size_t would become a huge position.
  // A set of three clips accepts 0 to 2.
  if (index < 0 || index >= static_cast<int>(clips.size())) {
    engine::Debug::LogError("SimpleAnimator: clip index " + std::to_string(index) + " is outside a set of " +
                                std::to_string(clips.size()) + " clips; ask for an index the catalogue has",
                            this);
    return nullptr;
  }
  return SetAnimationClip(clips[static_cast<std::size_t>(index)], speed);
}

// Every check comes before the first change, so a failed call leaves the animator and nowClip as
// they were.
SimpleAnimator::ClipPtr SimpleAnimator::SetAnimationClip(ClipPtr clip, float speed) {
  engine::Animator* animator = thisAnimator();
  if (animator == nullptr || !animator->runtimeAnimatorController()) {
    engine::Debug::LogError(
        "SimpleAnimator: no Animator with a controller on this object; give the body the two-slot controller", this);
    return nullptr;
  }
  const engine::RuntimeAnimatorController& current = *animator->runtimeAnimatorController();
  const engine::AnimatorController* machine = current.stateMachine();
  if (machine == nullptr || machine->animationClipCount() < 2) {
    engine::Debug::LogError("SimpleAnimator: the controller has fewer than two clips; it needs the placeholders " +
                                std::string(kMasterAnimPrefix) + "0 and " + kMasterAnimPrefix + "1",
                            this);
    return nullptr;
  }
  // Any AnimNum other than 1 counts as slot 0. From 0, successive plays fill slot 1, then 0, then
  // 1.
  int now = animator->GetInteger(kAnimNum) == 1 ? 1 : 0;
  int next = 1 - now;

  // A fresh override for the animator, as a copy of what it plays with the two slots set.
  const std::shared_ptr<engine::AnimatorOverrideController>& override = SpareOverride(&current);
  // Resolved through the current controller, so this is the clip really in that slot, not its
  // placeholder. It relies on the state machine listing its clips in slot order.
  ClipPtr playing = current.ClipFor(machine->animationClipAt(now));
  override->SetRuntimeAnimatorController(animator->runtimeAnimatorController());
  override->SetClip(SlotClipName(now), std::move(playing));
  override->SetClip(SlotClipName(next), clip);
  animator->SetRuntimeAnimatorController(override);
  // The next call reads this value back as its current slot.
  animator->SetInteger(kAnimNum, next);
  animator->SetTrigger(kAnimTrigger);
  animator->SetFloat(kAnimSpeed, speed);

  // Moved only now because SetClip above still needed the pointer; an earlier move would have put
  // null in the slot.
  nowClip = std::move(clip);
  return nowClip;
}

// On the first play neither entry matches the designer's controller, so entry 0 is created; the
// second play finds 0 playing and takes 1, the third takes 0 again. The result refers to the array
// element itself, so holding it does not raise the use count.
const std::shared_ptr<engine::AnimatorOverrideController>& SimpleAnimator::SpareOverride(
    const engine::RuntimeAnimatorController* playing) {
  // The animator plays at most one of the two; the other is free unless someone took hold of it.
  std::shared_ptr<engine::AnimatorOverrideController>& spare = overrides_[0].get() == playing ? overrides_[1] : overrides_[0];
  // A count above 1 means someone besides this array holds the override, and refilling its slots
  // would change clips under that holder.
  if (!spare || spare.use_count() > 1) spare = std::make_shared<engine::AnimatorOverrideController>();
  return spare;
}

}  // namespace marudo
