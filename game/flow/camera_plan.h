#pragma once
// One camera set-up of a game scene: the object's world position and local rotation are where
// the main camera goes, at this plan's blend rates (per second).
#include "engine/core/mono_behaviour.h"

namespace marudo {

class ScenePlan;

class CameraPlan : public engine::MonoBehaviour {
 public:
  float cameraPosSpeed = 2.5f;
  float cameraRotSpeed = 2.5f;
  float fovOffset = 0.0f;  // degrees added to GameManager::standardFov
  float fovSpeed = 2.5f;
  int shadowMaxDist = 50;  // world units

  ScenePlan* ParentScenePlan() const;
  bool UsingDynamicFov() const;
  // Authoring: puts the main camera at this plan.
  void PreviewCameraPlan() const;
};

}  // namespace marudo
