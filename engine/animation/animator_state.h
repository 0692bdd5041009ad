#pragma once
// A state of an animator controller: the clip it plays and how fast. Whether it loops is the
// clip's own setting, so a clip put in by an override brings its looping with it.
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"

namespace engine {

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> motion;  // may be null: the state holds the rest pose
  float speed = 1.0f;
  // A float parameter multiplying speed; empty for none.
  std::string speedParameter;
  std::string tag;
};

}  // namespace engine
