#pragma once
// Switches a whole subtree of SimpleAnim elements at once: the screens of the scene flow and
// the settings panel. Its own image (a full-screen backdrop, usually) never catches touches.
#include "engine/core/transform.h"
#include "game/common/visibility_animation.h"

namespace marudo {

class SimpleAnimParent : public VisibilityAnimation {
 public:
  void SetAnimAllChildren(bool b);
  // Depth first from the transform (itself included), children in order; inactive elements
  // are visited and ignore the request themselves.
  void SetAnimRecursively(bool b);
  void SetAnimRecursively(engine::Transform& t, bool b);
  // The show/hide rule's request, which also reaches a SimpleAnim on this object.
  void AnimateVisibility(bool b) override { SetAnimRecursively(b); }
  bool DrivesSubtree() const override { return true; }
  void SetStartStatusAllChildren();
  void SetStartStatusRecursively(engine::Transform& t);
  void BakeAllChildren();
  void BakeRecursively(engine::Transform& t);

 protected:
  void Awake() override;
};

}  // namespace marudo
