#pragma once
// A controller's state machine with some of its clips replaced, looked up by the original
// clip's name. An animator that is given a fresh override of the controller it already plays
// keeps its state, its normalised time and any running transition: only the clips change.
//
// Wrapping an override wraps the controller below it and starts from its overrides, so a fresh
// override of whatever an animator plays begins as a copy of it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/runtime_animator_controller.h"

namespace engine {

class AnimatorOverrideController : public RuntimeAnimatorController {
 public:
  using ClipPair = std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>;

  // Reads as the clip that plays for an original clip and assigns its override (null removes
  // the override).
  class ClipSlot {
   public:
    ClipSlot& operator=(std::shared_ptr<AnimationClip> clip) {
      owner_->SetOverride(original_, std::move(clip), name_);
      return *this;
    }
    operator std::shared_ptr<AnimationClip>() const { return get(); }
    std::shared_ptr<AnimationClip> get() const { return original_ ? owner_->ClipFor(original_) : nullptr; }

   private:
    friend class AnimatorOverrideController;
    ClipSlot(AnimatorOverrideController& owner, std::shared_ptr<AnimationClip> original, std::string_view name)
        : owner_(&owner), original_(std::move(original)), name_(name) {}
    AnimatorOverrideController* owner_;
    std::shared_ptr<AnimationClip> original_;
    std::string name_;  // for the warning about an unknown clip
  };

  AnimatorOverrideController() = default;
  explicit AnimatorOverrideController(const std::shared_ptr<RuntimeAnimatorController>& controller) {
    SetRuntimeAnimatorController(controller);
  }

  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Drops every override unless the given controller is itself an override (see above).
  void SetRuntimeAnimatorController(const std::shared_ptr<RuntimeAnimatorController>& controller);

  // By the name of an original clip of the controller. Assigning to an unknown name logs a
  // warning and changes nothing; reading one gives null.
  ClipSlot operator[](std::string_view originalClipName) { return ClipSlot(*this, FindOriginal(originalClipName), originalClipName); }
  std::shared_ptr<AnimationClip> operator[](std::string_view originalClipName) const { return GetClip(originalClipName); }
  ClipSlot operator[](const std::shared_ptr<AnimationClip>& original) {
    return ClipSlot(*this, IsOriginal(original) ? original : nullptr, original ? std::string_view(original->name) : std::string_view("null"));
  }

  void SetClip(std::string_view originalClipName, std::shared_ptr<AnimationClip> clip) {
    SetOverride(FindOriginal(originalClipName), std::move(clip), originalClipName);
  }
  std::shared_ptr<AnimationClip> GetClip(std::string_view originalClipName) const {
    auto original = FindOriginal(originalClipName);
    return original ? ClipFor(original) : nullptr;
  }

  // Every original clip with its override (null where none), in the controller's clip order.
  std::vector<ClipPair> GetOverrides() const;
  // Pairs whose original is not a clip of the controller are ignored.
  void ApplyOverrides(const std::vector<ClipPair>& overrides);
  int overridesCount() const;

  std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
  const AnimatorController* stateMachine() const override { return controller_.get(); }
  const std::shared_ptr<AnimationClip>& ClipFor(const std::shared_ptr<AnimationClip>& motion) const override;

 private:
  std::shared_ptr<AnimationClip> FindOriginal(std::string_view name) const;
  bool IsOriginal(const std::shared_ptr<AnimationClip>& clip) const;
  void SetOverride(const std::shared_ptr<AnimationClip>& original, std::shared_ptr<AnimationClip> clip, std::string_view name);

  std::shared_ptr<AnimatorController> controller_;
  std::map<const AnimationClip*, std::shared_ptr<AnimationClip>> overrides_;
};

}  // namespace engine
