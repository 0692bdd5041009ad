#pragma once
// A part of a GameObject. Lifecycle hooks are virtual here so that engine components
// (colliders, renderers, animators) and game behaviours follow the same order:
// Awake → OnEnable → Start → (FixedUpdate, Update, LateUpdate)* → OnDisable → OnDestroy.
// Only Behaviours are enabled/disabled and receive the per-frame calls.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;

  // A component shares its object's name, as in the original engine.
  const std::string& name() const override;
  void SetName(std::string name) override;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  bool awakeCalled() const { return awakeCalled_; }
  // Whether the physics world calls this component's contact callbacks: a MonoBehaviour whose
  // type overrides one of them, or whose type AddComponent could not see through.
  bool receivesContacts() const { return (hooks_ & kContactHook) != 0; }

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Whether OnEnable/OnDisable apply (Behaviour::enabled); plain components are always on.
  virtual bool EnabledSelf() const { return true; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Behaviour;

  GameObject* gameObject_ = nullptr;  // the owner; outlives the component
  bool awakeCalled_ = false;
  bool enableCalled_ = false;         // OnEnable ran and OnDisable has not yet
  bool startCalled_ = false;
  bool destroying_ = false;
  // Which of FixedUpdate, Update and LateUpdate the scene calls; all of them unless
  // AddComponent could see that the type keeps the empty defaults. The contact bit is only
  // ever set by AddComponent, for MonoBehaviours (the way every one joins an object).
  static constexpr std::uint8_t kFixedUpdateHook = 1;
  static constexpr std::uint8_t kUpdateHook = 2;
  static constexpr std::uint8_t kLateUpdateHook = 4;
  static constexpr std::uint8_t kContactHook = 8;
  std::uint8_t hooks_ = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
};

}  // namespace engine
