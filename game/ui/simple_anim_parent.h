#pragma once
// Switches a whole subtree of SimpleAnim elements at once: the screens of the scene flow and
// the settings panel. Its own image (a full-screen backdrop, usually) never catches touches.
#include "engine/core/mono_behaviour.h"
#include "engine/core/transform.h"

namespace marudo {

class SimpleAnimParent : public engine::MonoBehaviour {
 public:
  void SetAnimAllChildren(bool b);
  // Depth first from the transform (itself included), children in order; inactive elements
  // are visited and ignore the request themselves.
  void SetAnimRecursively(bool b);
  void SetAnimRecursively(engine::Transform& t, bool b);
  void SetStartStatusAllChildren();
  void SetStartStatusRecursively(engine::Transform& t);
  void BakeAllChildren();
  void BakeRecursively(engine::Transform& t);

 protected:
  void Awake() override;
};

}  // namespace marudo
