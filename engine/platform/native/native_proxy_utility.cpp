/*
 * Finds, creates and destroys named objects under one shared root of the active scene. No pointer
 * is cached: each call searches the roots for the parent and then the parent's direct children, so
 * its answer reflects the scene at that moment. Creating needs an active scene and throws without
 * one, whereas finding answers null and removing does nothing.
 */
#include "engine/platform/native/native_proxy_utility.h"

#include "engine/core/scene.h"

namespace engine {
namespace {

Scene& ActiveScene() {
  Scene* scene = Scene::Active();
  if (scene == nullptr) {
    throw std::logic_error("NativeProxyUtility: there is no active scene; create native proxies from game code "
                           "running inside the frame loop");
  }
  return *scene;
}

GameObject* FindParent(const Scene& scene) {
  for (Transform* root : scene.roots()) {
    GameObject& object = root->gameObject();
    // An object that is no longer alive does not count, so a fresh parent gets created instead of
    // a proxy being attached to a dead one.
    if (object.IsAlive() && object.name() == NativeProxyUtility::kParentName) return &object;
  }
  return nullptr;
}

GameObject* FindChild(const GameObject& parent, const std::string& name) {
  for (Transform* child : parent.transform().children()) {
    GameObject& object = child->gameObject();
    if (object.IsAlive() && object.name() == name) return &object;
  }
  return nullptr;
}

}  // namespace

GameObject& NativeProxyUtility::GetOrAddProxyObject(const std::string& name) {
  // Checked before the scene is touched, so a rejected name such as "a/b" leaves no newly created
  // parent behind.
  if (name.empty() || name.find('/') != std::string::npos) {
    throw std::invalid_argument("NativeProxyUtility: proxy name '" + name +
                                "' cannot be addressed by a native message; use a plain non-empty name");
  }
  Scene& scene = ActiveScene();
  GameObject* parent = FindParent(scene);
  if (parent == nullptr) parent = &scene.CreateObject(std::string(kParentName));
  if (GameObject* existing = FindChild(*parent, name)) return *existing;
  return scene.CreateObject(name, &parent->transform());
}

GameObject* NativeProxyUtility::FindNativeProxy(const std::string& name) {
  Scene* scene = Scene::Active();
  if (scene == nullptr) return nullptr;
  GameObject* parent = FindParent(*scene);
  return parent != nullptr ? FindChild(*parent, name) : nullptr;
}

void NativeProxyUtility::RemoveNativeProxy(const std::string& name) {
  if (GameObject* proxy = FindNativeProxy(name)) DestroyImmediate(proxy);
}

}  // namespace engine
