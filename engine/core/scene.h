#pragma once
// The world of objects: owns every GameObject, drives the lifecycle calls of their components,
// runs their routines and carries out destructions at the end of the frame. Destroyed objects
// read as null at once but their memory is kept until the end of the frame, so code that
// destroyed something (even itself) can finish its call safely.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scratch_lists.h"

namespace engine {

class Behaviour;

class Scene {
 public:
  enum class Kind {
    Runtime,  // objects live: lifecycle calls, updates, routines
    Asset,    // read-only templates (Prefab::Asset): no lifecycle calls at all
  };

  explicit Scene(std::string name = "Main", Kind kind = Kind::Runtime);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }

  // The scene game code works in (the frame loop's); null outside one.
  static Scene* Active();
  static void SetActive(Scene* scene);

  template <class TTransform = Transform>
  GameObject& CreateObject(std::string name, Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>());
  }

  const std::vector<Transform*>& roots() const { return roots_; }

  // Depth-first over the hierarchy in sibling order; active objects only unless asked.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* root : roots_) {
      if (auto* found = root->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Transform* root : roots_) {
      for (auto* found : root->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(found);
    }
    return out;
  }
  // An active object by name, or by path from a root ("Canvas/Panel").
  GameObject* Find(std::string_view nameOrPath) const;

  // Destruction at the end of the frame, after delaySeconds of game time. Safe to call twice
  // (the earlier moment wins) and on something already destroyed (nothing happens).
  void Destroy(Object& object, float delaySeconds = 0.0f);
  void DestroyImmediate(Object& object);

  // Lifecycle calls for components added while a scope is open wait until the outermost one
  // closes, so that a freshly built tree is complete before its first Awake.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Scene& scene);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Scene& scene_;
  };

  RoutineScheduler& routines() { return routines_; }

  // Frame phases, called by the frame loop in this order.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunDueDestructions();
  void FreeDestroyed();

  std::size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;

  GameObject& CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

  // Lifecycle plumbing used by GameObject and Behaviour.
  void OnComponentAdded(Component& component);
  void Activate(GameObject& object);    // became active in hierarchy
  void Deactivate(GameObject& object);  // became inactive in hierarchy
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void AwakeAndEnable(Component& component);
  void RootChanged(Transform& transform, Transform* oldParent);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  bool lifecycleOn() const { return kind_ == Kind::Runtime; }

  void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
  std::vector<GameObject*> CollectActiveSubtree(GameObject& object);
  void RunPerFrame(const char* what, void (Component::*hook)(), const std::vector<Ref<Component>>& list);
  void StopRoutinesOf(const std::vector<GameObject*>& objects);
  void Release(GameObject& object);

  std::string name_;
  Kind kind_ = Kind::Runtime;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  // Behaviours by the per-frame hook they override, each in the order added (the update order).
  std::vector<Ref<Component>> fixedUpdaters_;
  std::vector<Ref<Component>> updaters_;
  std::vector<Ref<Component>> lateUpdaters_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> pendingAwake_;
  int constructionDepth_ = 0;

  struct PendingDestroy {
    ObjectId id;
    double at = 0.0;
  };
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  RoutineScheduler routines_;
  // Working lists of destruction, kept so that destroying allocates nothing once warm.
  ScratchLists<GameObject*> subtreeLists_;
  ScratchLists<std::uint32_t> ownerLists_;
  ScratchLists<ObjectId> dueLists_;
  Scene* previousActive_ = nullptr;
  bool tearingDown_ = false;
};

// Free forms as game code writes them.
void Destroy(Object* object, float delaySeconds = 0.0f);
void DestroyImmediate(Object* object);
template <class T>
void Destroy(const Ref<T>& ref, float delaySeconds = 0.0f) {
  Destroy(static_cast<Object*>(ref.get()), delaySeconds);
}
template <class T>
void DestroyImmediate(const Ref<T>& ref) {
  DestroyImmediate(static_cast<Object*>(ref.get()));
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Scene* scene = Scene::Active();
  return scene != nullptr ? scene->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  Scene* scene = Scene::Active();
  return scene != nullptr ? scene->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
