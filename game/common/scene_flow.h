#pragma once
// The scene machine as the layers below it see it: the screens' buttons and the round
// protocol change or test the game scene through it, without knowing GameManager, which plays
// this role. Found like every scene manager (the same object GameManager::Instance() finds,
// the same message when there is none).
#include "engine/core/mono_behaviour.h"
#include "game/common/scene_name.h"
#include "game/common/scene_singleton.h"

namespace marudo {

class SceneFlow : public engine::MonoBehaviour, public SceneSingleton<SceneFlow> {
 public:
  virtual void MakeScene(SceneName targetSceneName) = 0;
  virtual bool SceneEquals(SceneName sceneName) const = 0;
  // The camera plan index of the current scene's plan (a round's step selects its camera).
  virtual void SetNowCameraIndex(int cameraIndex) = 0;
  // Camera plans of the scene's plan, after re-reading the scene plans; 0 without a plan.
  virtual int CameraPlanCount(SceneName sceneName) = 0;
};

}  // namespace marudo
