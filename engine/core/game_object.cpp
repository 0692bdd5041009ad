/*
 * Updates the object's own flag or component list first and only then calls the scene, which
 * therefore finds the new state already in place.
 */
#include "engine/core/game_object.h"

#include <stdexcept>
#include <string>

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform) : scene_(&scene) {
  SetName(std::move(name));
  // The raw pointer is taken before the move below empties the unique_ptr; the transform then sits
  // in slot 0, ahead of every attached component.
  transform_ = transform.get();
  transform->gameObject_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return IsAlive();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || !IsAlive()) return;
  // Asks the parent chain, not this object: under an inactive ancestor only the flag changes, and
  // the scene is not called.
  const bool parentActive = transform_->parent() == nullptr || transform_->parent()->gameObject().activeInHierarchy();
  activeSelf_ = active;
  if (!parentActive) return;  // the hierarchy state does not change
  if (active) {
    scene_->Activate(*this);
  } else {
    scene_->Deactivate(*this);
  }
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    throw std::out_of_range("GameObject::SetLayer: layer " + std::to_string(layer) + " of '" + name() +
                            "' is outside 0…31");
  }
  layer_ = layer;
  ++layerChanges_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.gameObject_ = this;
  components_.push_back(std::move(component));
  if (ref.receivesContacts()) ++contactReceivers_;
  scene_->OnComponentAdded(ref);
}

}  // namespace engine
