/*
 * Builds object trees by running a stored builder on a fresh root, either as live instances or as
 * one cached template tree. The free Instantiate functions pick a scene and pass it to the member
 * overloads, which create the root through CreateRoot and then run the builder. Name, builder,
 * root factory and cached asset sit in one Impl shared by copies of a Prefab.
 */
#include "engine/core/prefab.h"

#include <stdexcept>

#include "engine/core/scene.h"

namespace engine {

struct Prefab::Impl {
  std::string name;
  Builder build;
  RootFactory makeRoot;  // empty: a plain Transform root
  std::unique_ptr<Scene> assetScene;
  GameObject* asset = nullptr;  // lives in assetScene
};

Prefab::Prefab(std::string name, Builder build) : impl_(std::make_shared<Impl>()) {
  impl_->name = std::move(name);
  impl_->build = std::move(build);
}

// Needs a non-null impl_ and changes the Impl shared by copies; WithRoot calls it before handing
// the prefab out.
void Prefab::SetRootFactory(RootFactory factory) { impl_->makeRoot = std::move(factory); }

GameObject& Prefab::CreateRoot(Scene& scene, std::string name, Transform* parent) const {
  if (impl_->makeRoot) return impl_->makeRoot(scene, std::move(name), parent);
  return scene.CreateObject(std::move(name), parent);
}

const std::string& Prefab::name() const {
  // Static because the function returns a reference, which must stay valid for a
  // default-constructed Prefab too.
  static const std::string empty;
  return impl_ ? impl_->name : empty;
}

GameObject& Prefab::Instantiate(Scene& scene, Transform* parent) const {
  if (!impl_ || !impl_->build) {
    throw std::logic_error("Prefab::Instantiate: the prefab is empty; assign a Prefab with a builder first");
  }
  // Opened before the root exists, so Awake and OnEnable wait until the builder has finished the
  // tree.
  Scene::ConstructionScope scope(scene);
  GameObject& root = CreateRoot(scene, impl_->name + "(Clone)", parent);
  impl_->build(root);
  return root;
}

GameObject& Prefab::Instantiate(Scene& scene, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) const {
  if (!impl_ || !impl_->build) {
    throw std::logic_error("Prefab::Instantiate: the prefab is empty; assign a Prefab with a builder first");
  }
  Scene::ConstructionScope scope(scene);
  GameObject& root = CreateRoot(scene, impl_->name + "(Clone)", parent);
  impl_->build(root);
  // Runs after the builder, so it overrides a root pose set there, and inside the scope, so Awake
  // already sees the final pose.
  root.transform().SetPositionAndRotation(position, rotation);
  return root;
}

const GameObject& Prefab::Asset() const {
  if (!impl_ || !impl_->build) {
    throw std::logic_error("Prefab::Asset: the prefab is empty; assign a Prefab with a builder first");
  }
  // Built on first use, and again if the cached root was destroyed; the rebuild replaces the old
  // asset scene, so don't keep the returned reference past that.
  if (impl_->asset == nullptr || !impl_->asset->IsAlive()) {
    impl_->assetScene = std::make_unique<Scene>(impl_->name + " (asset)", Scene::Kind::Asset);
    GameObject& root = CreateRoot(*impl_->assetScene, impl_->name, nullptr);
    impl_->build(root);
    impl_->asset = &root;
  }
  return *impl_->asset;
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  // A parent's own scene wins over the active one, keeping the new tree in the same scene as its
  // parent.
  Scene* scene = parent != nullptr ? &parent->gameObject().scene() : Scene::Active();
  if (scene == nullptr) throw std::logic_error("Instantiate: no active scene; run inside an EngineLoop or pass a parent");
  return prefab.Instantiate(*scene, parent);
}

GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  Scene* scene = parent != nullptr ? &parent->gameObject().scene() : Scene::Active();
  if (scene == nullptr) throw std::logic_error("Instantiate: no active scene; run inside an EngineLoop or pass a parent");
  return prefab.Instantiate(*scene, position, rotation, parent);
}

}  // namespace engine
