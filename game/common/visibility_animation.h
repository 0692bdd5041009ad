#pragma once
// A component that animates its object in and out where the game would otherwise switch it
// on and off. StaticMethod::CustomSetActive asks for it before the animator flag and the
// plain switch; when an object carries several, one that drives its whole subtree wins over
// one that drives its own object only. The widgets (game/ui/widgets) implement it, so that
// the show/hide rule, which every layer uses, needs none of them.
#include "engine/core/mono_behaviour.h"

namespace marudo {

class VisibilityAnimation : public engine::MonoBehaviour {
 public:
  virtual void AnimateVisibility(bool b) = 0;
  virtual bool DrivesSubtree() const { return false; }
};

}  // namespace marudo
