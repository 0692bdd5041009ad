#pragma once
// A factory for an object tree. Instantiating runs the builder on a fresh root, so copies
// never share state; the tree's Awake/OnEnable calls run once the whole tree is built.
// Asset() builds one tree in a private asset scene (no lifecycle calls, never updated) for
// reading template values without instantiating. Copies of a Prefab share the builder and
// the asset.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/vector3.h"

namespace engine {

class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Prefab() = default;
  Prefab(std::string name, Builder build);

  // A prefab whose root has another Transform type (a RectTransform for UI templates).
  template <class TTransform>
  static Prefab WithRoot(std::string name, Builder build) {
    Prefab prefab(std::move(name), std::move(build));
    prefab.SetRootFactory([](Scene& scene, std::string rootName, Transform* parent) -> GameObject& {
      return scene.CreateObject<TTransform>(std::move(rootName), parent);
    });
    return prefab;
  }

  explicit operator bool() const { return static_cast<bool>(impl_); }
  const std::string& name() const;

  // The instance is named after the prefab plus "(Clone)", as in the original engine.
  GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;
  GameObject& Instantiate(Scene& scene, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr) const;
  const GameObject& Asset() const;

 private:
  using RootFactory = std::function<GameObject&(Scene&, std::string, Transform*)>;
  void SetRootFactory(RootFactory factory);
  GameObject& CreateRoot(Scene& scene, std::string name, Transform* parent) const;

  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// Into the active scene (throws std::logic_error when there is none or the prefab is empty).
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// A copy of a live object's prefab origin is not tracked; clone by instantiating its Prefab.

}  // namespace engine
