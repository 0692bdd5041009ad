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

template <class Name>
std::string ClipSetLabel(AnimCategoryName category, Name name) {
  return std::string(ToString(category)) + "/" + std::string(ToString(name));
}

const AnimClips* Lookup(AnimCategoryName category, auto name) {
  AnimationManager* manager = AnimationManager::Instance();
  return manager != nullptr ? manager->GetAnimClips(category, name) : nullptr;
}

}  // namespace

engine::Animator* SimpleAnimator::thisAnimator() const { return GetComponent<engine::Animator>(); }

int SimpleAnimator::nowAnimNum() const {
  engine::Animator* animator = thisAnimator();
  return animator != nullptr ? animator->GetInteger(kAnimNum) : 0;
}

SimpleAnimator::ClipPtr SimpleAnimator::Choose(const AnimClips* clips, bool isRandom, const char* what) const {
  if (clips == nullptr || clips->empty()) {
    engine::Debug::LogError(std::string("SimpleAnimator: the AnimationManager catalogue has no clips for ") + what +
                                "; add an AnimType with at least one clip for it",
                            this);
    return nullptr;
  }
  int index = isRandom ? engine::Random::Range(0, static_cast<int>(clips->size())) : 0;
  return (*clips)[static_cast<std::size_t>(index)];
}

SimpleAnimator::ClipPtr SimpleAnimator::PlayAnim(AnimCategoryName category, HumanAnimTypeName name, bool isRandom, float speed) {
  ClipPtr clip = Choose(Lookup(category, name), isRandom, ClipSetLabel(category, name).c_str());
  return clip ? SetAnimationClip(std::move(clip), speed) : nullptr;
}

SimpleAnimator::ClipPtr SimpleAnimator::PlayAnim(AnimCategoryName category, HumanAnimTypeName name, int index, float speed) {
  const AnimClips* clips = Lookup(category, name);
  if (clips == nullptr) {
    Choose(clips, false, ClipSetLabel(category, name).c_str());
    return nullptr;
  }
  return SetAnimationClipByIndex(*clips, index, speed);
}

SimpleAnimator::ClipPtr SimpleAnimator::PlayAnim(AnimCategoryName category, RealHandAnimTypeName name, bool isRandom, float speed) {
  ClipPtr clip = Choose(Lookup(category, name), isRandom, ClipSetLabel(category, name).c_str());
  return clip ? SetAnimationClip(std::move(clip), speed) : nullptr;
}

SimpleAnimator::ClipPtr SimpleAnimator::GetAnim(AnimCategoryName category, HumanAnimTypeName name, bool isRandom, float) {
  return Choose(Lookup(category, name), isRandom, ClipSetLabel(category, name).c_str());
}

SimpleAnimator::ClipPtr SimpleAnimator::SetAnimationClipByIndex(const AnimClips& clips, int index, float speed) {
  if (index < 0 || index >= static_cast<int>(clips.size())) {
    engine::Debug::LogError("SimpleAnimator: clip index " + std::to_string(index) + " is outside a set of " +
                                std::to_string(clips.size()) + " clips; ask for an index the catalogue has",
                            this);
    return nullptr;
  }
  return SetAnimationClip(clips[static_cast<std::size_t>(index)], speed);
}

SimpleAnimator::ClipPtr SimpleAnimator::SetAnimationClip(ClipPtr clip, float speed) {
  engine::Animator* animator = thisAnimator();
  if (animator == nullptr || !animator->runtimeAnimatorController()) {
    engine::Debug::LogError(
        "SimpleAnimator: no Animator with a controller on this object; give the body the two-slot controller", this);
    return nullptr;
  }
  const std::shared_ptr<engine::RuntimeAnimatorController>& current = animator->runtimeAnimatorController();
  std::vector<ClipPtr> playing = current->animationClips();
  if (playing.size() < 2) {
    engine::Debug::LogError("SimpleAnimator: the controller has fewer than two clips; it needs the placeholders " +
                                std::string(kMasterAnimPrefix) + "0 and " + kMasterAnimPrefix + "1",
                            this);
    return nullptr;
  }
  int now = animator->GetInteger(kAnimNum) == 1 ? 1 : 0;
  int next = 1 - now;

  auto override = std::make_shared<engine::AnimatorOverrideController>(current);
  override->SetClip(kMasterAnimPrefix + std::to_string(now), playing[static_cast<std::size_t>(now)]);
  override->SetClip(kMasterAnimPrefix + std::to_string(next), clip);
  animator->SetRuntimeAnimatorController(override);
  animator->SetInteger(kAnimNum, next);
  animator->SetTrigger(kAnimTrigger);
  animator->SetFloat(kAnimSpeed, speed);

  nowClip = std::move(clip);
  return nowClip;
}

}  // namespace marudo
