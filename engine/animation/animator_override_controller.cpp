/*
 * Resolves a clip name or pointer to one of the wrapped controller's motions, then keeps its
 * replacement in a map keyed by the original's address. SetOverride and ApplyOverrides edit that
 * map, and ClipFor, which the listing methods and playback lookups share, falls back to the
 * original where there is no entry. The keys are raw pointers, so the map has meaning only beside
 * the controller it was filled for, and the two must change together.
 */
#include "engine/animation/animator_override_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"

namespace engine {

void AnimatorOverrideController::SetRuntimeAnimatorController(const std::shared_ptr<RuntimeAnimatorController>& controller) {
  // Wrapping is flattened: controller_ never refers to another override, so a lookup stays one map
  // search however often overrides are wrapped. Later edits to the other override do not reach
  // this copy.
  if (auto other = std::dynamic_pointer_cast<AnimatorOverrideController>(controller)) {
    controller_ = other->controller_;
    // Assigned over the old map, its nodes are reused: re-wrapping the same slots allocates nothing.
    overrides_ = other->overrides_;
    return;
  }
  // Old keys must go with the old controller: a new clip allocated at a freed clip's address would
  // otherwise inherit its override.
  overrides_.clear();
  controller_ = std::dynamic_pointer_cast<AnimatorController>(controller);
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::FindOriginal(std::string_view clipName) const {
  if (!controller_) return nullptr;
  // If two clips share a name, the first in state order wins; the other can be reached only by
  // pointer.
  for (const AnimatorState& state : controller_->states()) {
    if (state.motion && state.motion->name == clipName) return state.motion;
  }
  return nullptr;
}

bool AnimatorOverrideController::IsOriginal(const std::shared_ptr<AnimationClip>& clip) const {
  if (!controller_ || !clip) return false;
  const auto& states = controller_->states();
  return std::any_of(states.begin(), states.end(), [&](const AnimatorState& s) { return s.motion == clip; });
}

void AnimatorOverrideController::SetOverride(const std::shared_ptr<AnimationClip>& original, std::shared_ptr<AnimationClip> clip,
                                              std::string_view clipName) {
  if (!original) {
    Debug::LogWarning("AnimatorOverrideController '" + name + "': the controller has no clip named '" + std::string(clipName) +
                      "'; the override is ignored");
    return;
  }
  if (clip) {
    overrides_[original.get()] = std::move(clip);
  } else {
    // Erased, not stored as null: ClipFor returns whatever entry it finds, so a null one would
    // hide the original.
    overrides_.erase(original.get());
  }
}

// The result refers to the map's entry or to the argument itself, so it must be copied if it is to
// outlive either.
const std::shared_ptr<AnimationClip>& AnimatorOverrideController::ClipFor(const std::shared_ptr<AnimationClip>& motion) const {
  if (motion) {
    auto it = overrides_.find(motion.get());
    if (it != overrides_.end()) return it->second;
  }
  return motion;
}

std::vector<AnimatorOverrideController::ClipPair> AnimatorOverrideController::GetOverrides() const {
  std::vector<ClipPair> pairs;
  if (!controller_) return pairs;
  for (const auto& original : controller_->animationClips()) {
    auto it = overrides_.find(original.get());
    pairs.emplace_back(original, it != overrides_.end() ? it->second : nullptr);
  }
  return pairs;
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<ClipPair>& overrides) {
  for (const auto& [original, clip] : overrides) {
    // Skipped without the warning SetOverride gives. Originals that the list leaves out keep their
    // overrides, and for a repeated original the last pair wins.
    if (!IsOriginal(original)) continue;
    if (clip) {
      overrides_[original.get()] = clip;
    } else {
      overrides_.erase(original.get());
    }
  }
}

// Counts the slots that can be overridden, not those that are: five distinct clips with one
// replaced still give 5, matching the length of GetOverrides.
int AnimatorOverrideController::overridesCount() const {
  return controller_ ? static_cast<int>(controller_->animationClips().size()) : 0;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorOverrideController::animationClips() const {
  std::vector<std::shared_ptr<AnimationClip>> clips;
  if (!controller_) return clips;
  for (const auto& original : controller_->animationClips()) clips.push_back(ClipFor(original));
  return clips;
}

}  // namespace engine
