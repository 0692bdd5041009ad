#pragma once
// An object in the scene: a name, a layer, an active flag, its Transform and components.
// The Scene owns every GameObject; a GameObject owns its components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/transform.h"

namespace engine {

class Collider;
class Collision;
class MonoBehaviour;
class Scene;

// True when T's contact callbacks are all visible and all still MonoBehaviour's empty ones.
template <class T>
concept KeepsContactDefaults = requires {
  requires std::is_same_v<decltype(&T::OnCollisionEnter), void (MonoBehaviour::*)(const Collision&)>;
  requires std::is_same_v<decltype(&T::OnCollisionStay), void (MonoBehaviour::*)(const Collision&)>;
  requires std::is_same_v<decltype(&T::OnCollisionExit), void (MonoBehaviour::*)(const Collision&)>;
  requires std::is_same_v<decltype(&T::OnTriggerEnter), void (MonoBehaviour::*)(Collider&)>;
  requires std::is_same_v<decltype(&T::OnTriggerStay), void (MonoBehaviour::*)(Collider&)>;
  requires std::is_same_v<decltype(&T::OnTriggerExit), void (MonoBehaviour::*)(Collider&)>;
};

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform);
  ~GameObject() override;

  Scene& scene() const { return *scene_; }
  Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Deactivating stops the routines of the subtree's behaviours and calls their OnDisable;
  // activating calls Awake (first time) and OnEnable.
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0…31; throws std::out_of_range otherwise
  // Bumped by every SetLayer of any object, so systems that mirror layers can skip a
  // check of their own when nothing changed.
  static std::uint64_t layerChangeCount() { return layerChanges_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Adds a component; on an active object Awake and OnEnable run before this returns, unless
  // a construction scope is open (prefab instantiation), which runs them when it closes.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component");
    static_assert(!std::is_base_of_v<Transform, T>, "a GameObject has exactly one Transform; choose it at creation");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    component->hooks_ = HooksOf<T>();
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (component->IsAlive()) {
        if (auto* typed = ComponentAs<T>(component.get())) return typed;
      }
    }
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : components_) {
      if (component->IsAlive()) {
        if (auto* typed = ComponentAs<T>(component.get())) out.push_back(typed);
      }
    }
    return out;
  }
  // Depth-first from this object, in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* found = GetComponent<T>()) return found;
    for (Transform* child : transform_->children()) {
      if (auto* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into a list the caller keeps (emptied first), whose storage a repeated lookup reuses.
  template <class T>
  void GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const {
    results.clear();
    CollectInChildren<T>(results, includeInactive);
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
      const GameObject& go = t->gameObject();
      if (!includeInactive && !go.activeInHierarchy()) continue;
      if (auto* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
  }

  // Components on this object whose contact callbacks the physics world calls (enabled or
  // not, as contacts reach disabled behaviours too); while it is 0 the object hears nothing.
  int contactReceiverCount() const { return contactReceivers_; }

  std::size_t componentCount() const { return components_.size(); }
  Component* componentAt(std::size_t index) const { return components_.at(index).get(); }

 private:
  friend class Scene;
  friend class Behaviour;

  void Attach(std::unique_ptr<Component> component);

  // The per-frame hooks T overrides, so the scene never calls an empty default. A hook T
  // declares where it cannot be seen from here (private, protected) counts as overridden.
  template <class T>
  static constexpr std::uint8_t HooksOf() {
    using Hook = void (Component::*)();
    auto overrides = [](auto member) { return !std::is_same_v<decltype(member), Hook>; };
    std::uint8_t hooks = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
      if (overrides(&T::FixedUpdate)) hooks |= Component::kFixedUpdateHook;
    } else {
      hooks |= Component::kFixedUpdateHook;
    }
    if constexpr (requires { &T::Update; }) {
      if (overrides(&T::Update)) hooks |= Component::kUpdateHook;
    } else {
      hooks |= Component::kUpdateHook;
    }
    if constexpr (requires { &T::LateUpdate; }) {
      if (overrides(&T::LateUpdate)) hooks |= Component::kLateUpdateHook;
    } else {
      hooks |= Component::kLateUpdateHook;
    }
    if constexpr (std::is_base_of_v<MonoBehaviour, T>) {
      if (!KeepsContactDefaults<T>) hooks |= Component::kContactHook;
    }
    return hooks;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    // Straight into out: a list per object on the way would allocate for every one.
    for (const auto& component : components_) {
      if (component->IsAlive()) {
        if (auto* typed = ComponentAs<T>(component.get())) out.push_back(typed);
      }
    }
    for (Transform* child : transform_->children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  Scene* scene_ = nullptr;
  std::size_t sceneIndex_ = 0;      // position in the scene's object list
  Transform* transform_ = nullptr;  // owned by components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  int contactReceivers_ = 0;  // of components_, counted as they join and leave the list
  bool activeSelf_ = true;
  bool destroying_ = false;
  int layer_ = 0;
  inline static std::uint64_t layerChanges_ = 0;
  std::string tag_ = "Untagged";
};

// Component's lookups are the object's.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const {
  gameObject_->GetComponentsInChildren<T>(includeInactive, results);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
