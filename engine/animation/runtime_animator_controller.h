#pragma once
// What an Animator plays: a controller, or an override of one. Either way there is one state
// machine (stateMachine) and a clip for each state's motion (ClipFor).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

class AnimatorController;

class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;

  std::string name;

  // One entry per distinct clip the states name, in state order, each replaced by its
  // override where there is one (so two originals overridden by one clip give two entries).
  virtual std::vector<std::shared_ptr<AnimationClip>> animationClips() const = 0;
  // Null for an override that wraps nothing.
  virtual const AnimatorController* stateMachine() const = 0;
  // The clip that plays for a state whose motion is the given one.
  virtual const std::shared_ptr<AnimationClip>& ClipFor(const std::shared_ptr<AnimationClip>& motion) const = 0;
};

}  // namespace engine
