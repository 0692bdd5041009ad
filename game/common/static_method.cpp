/*
 * Implements the shared helpers, which keep no state of their own. Showing and hiding goes through
 * CustomSetActive, which picks one of three mechanisms by the components it finds on the object.
 * The rest read input, query the UI, draw random values, or walk a transform's children to destroy
 * them or set their layer.
 */
#include "game/common/static_method.h"

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raycast_result.h"
#include "game/common/visibility_animation.h"

namespace marudo {
namespace {

// Returns at the first animation that drives its subtree; otherwise the first one found, or null
// when the object has none.
VisibilityAnimation* VisibilityAnimationOf(const engine::GameObject& object) {
  VisibilityAnimation* own = nullptr;
  for (VisibilityAnimation* animation : object.GetComponents<VisibilityAnimation>()) {
    if (animation->DrivesSubtree()) return animation;
    if (own == nullptr) own = animation;
  }
  return own;
}

}  // namespace

void StaticMethod::CustomSetActive(engine::GameObject* object, bool b) {
  // A null or already destroyed object is skipped, so callers may pass a handle that has expired.
  if (object == nullptr || !object->IsAlive()) return;
  // The branches exclude each other: an object with an animation or animator is not switched
  // active or inactive here.
  if (VisibilityAnimation* animation = VisibilityAnimationOf(*object)) {
    animation->AnimateVisibility(b);
  } else if (auto* animator = object->GetComponent<engine::Animator>()) {
    animator->SetBool("Param_On", b);
  } else {
    object->SetActive(b);
  }
}

void StaticMethod::DestroyAllChildren(engine::Transform* transform) {
  if (transform == nullptr) return;
  const std::vector<engine::Transform*> children = transform->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(&(*it)->gameObject());
}

void StaticMethod::DestroyImmediateAllChildren(engine::Transform* transform) {
  if (transform == nullptr) return;
  // The walk runs over a copy of the list, so children leaving the parent during the loop cannot
  // disturb it.
  const std::vector<engine::Transform*> children = transform->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::DestroyImmediate(&(*it)->gameObject());
}

engine::Vector3 StaticMethod::MousePosition() {
  if (engine::Input::touchCount() > 0) {
    const engine::Vector2 touch = engine::Input::GetTouch(0).position;
    return {touch.x, touch.y, 0.0f};
  }
  const engine::Vector3 mouse = engine::Input::mousePosition();
  return {mouse.x, mouse.y, 0.0f};
}

bool StaticMethod::IsPointerOverUIObject(engine::Vector2 screenPoint) {
  engine::EventSystem* eventSystem = engine::EventSystem::current();
  // Without an event system nothing counts as hit.
  if (eventSystem == nullptr) return false;
  std::vector<engine::RaycastResult> results;
  eventSystem->RaycastAll(screenPoint, results);
  return !results.empty();
}

engine::Quaternion StaticMethod::RandomQuaternion() {
  // Separate locals fix the order of the draws; C++ leaves the evaluation order of function
  // arguments open.
  const float a = static_cast<float>(engine::Random::Range(0, 360));
  const float b = static_cast<float>(engine::Random::Range(0, 360));
  const float c = static_cast<float>(engine::Random::Range(0, 360));
  return engine::Quaternion::Euler(a, b, c);
}

// All three components are 0 in about one call in eight, so callers cannot count on a non-zero
// length.
engine::Vector3 StaticMethod::RandomVec() {
  const float x = static_cast<float>(engine::Random::Range(-1, 1));
  const float y = static_cast<float>(engine::Random::Range(-1, 1));
  const float z = static_cast<float>(engine::Random::Range(-1, 1));
  return {x, y, z};
}

bool StaticMethod::RandomBool() { return engine::Random::value() < 0.5f; }

// The argument is a fraction, not a percentage: 0.3 gives true in about 30 of 100 calls.
bool StaticMethod::RandomPossibility(float perone) { return engine::Random::value() < perone; }

int StaticMethod::ToLayer(engine::LayerMask mask) {
  const std::int32_t bits = mask.value;
  // Bit 31 is the sign bit, so a negative mask already has its highest bit at 31, and the loop
  // need only test 0 to 30.
  if (bits <= 0) return 31;
  int layer = 0;
  for (int i = 0; i < 31; ++i) {
    // Later hits overwrite earlier ones: mask 10 has bits 1 and 3 set, so the result is 3.
    if ((bits >> i) & 1) layer = i;
  }
  return layer;
}

void StaticMethod::SetLayerRecursively(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (engine::Transform* child : object.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

}  // namespace marudo
