#pragma once
// Scene-wide managers of the game are reached through T::Instance(): the one component of
// its type in the active scene, looked up on first use and kept as a weak handle, so a
// manager destroyed with its scene is looked up again (in the next scene) instead of
// dangling. Usage: `class TutorialManager : public engine::MonoBehaviour,
// public SceneSingleton<TutorialManager>`. A manager that plays a role for the layers below it
// (scene_flow.h, ...) derives from the role, itself a SceneSingleton of the role, and picks its
// own lookup with `using SceneSingleton<GameManager>::Instance;` and
// `using SceneSingleton<GameManager>::SingletonMissingMessage;`.
#include <string_view>

#include "engine/core/debug.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace marudo {

inline constexpr std::string_view kSingletonMissingMessage = "싱글톤 예외발생";

template <class T>
class SceneSingleton {
 public:
  // Null (and the missing-instance message logged, at every call until one exists) when the
  // active scene holds none on an active object. A disabled manager is still found.
  static T* Instance() {
    if (T* cached = Cached().get()) return cached;
    engine::Scene* scene = engine::Scene::Active();
    T* found = scene != nullptr ? scene->FindObjectOfType<T>() : nullptr;
    Cached() = engine::Ref<T>(found);
    if (found == nullptr) engine::Debug::LogError(T::SingletonMissingMessage());
    return found;
  }

  // CurveManager reports a missing instance with its own text; others keep the default.
  static std::string_view SingletonMissingMessage() { return kSingletonMissingMessage; }

 protected:
  SceneSingleton() = default;
  ~SceneSingleton() = default;

 private:
  static engine::Ref<T>& Cached() {
    static engine::Ref<T> cached;
    return cached;
  }
};

}  // namespace marudo
