#pragma once
// A game scene as the designer describes it: the screen objects shown while it is current
// and the camera set-ups (its CameraPlan children, in hierarchy order) the camera moves
// between. Lives on a child of the GameManager object. cameraPlans is designer data: a scene
// builder adds the camera children and then calls RefreshCameraPlans.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "game/common/scene_name.h"
#include "game/flow/camera_plan.h"
#include "game/flow/light_plan.h"

namespace marudo {

class ScenePlan : public engine::MonoBehaviour {
 public:
  SceneName sceneName = SceneName::Initialize;
  std::vector<engine::Ref<CameraPlan>> cameraPlans;
  std::vector<engine::Ref<engine::GameObject>> sceneObjects;
  engine::Ref<LightPlan> lightPlan;
  int nowCameraIndex = 0;
  float accumTime = 0.0f;  // seconds since the scene was entered

  // The plan at nowCameraIndex clamped into the list, so any index is safe; null only for a
  // plan without cameras, which start-up refuses.
  CameraPlan* NowCameraPlan() const;

  void InitializeThisScenePlan();
  // Rebuilds cameraPlans from the children and forgets destroyed scene objects.
  void RefreshCameraPlans();

  // Authoring operations.
  CameraPlan& AddCameraPlan();
  void ClearCameraPlan();
  LightPlan& AddLightPlan();
  void ClearLightPlan();
  void RefreshScenePlan();
  // A full-screen transparent white panel under the main canvas, named after the scene.
  engine::GameObject* MakeStandardPanel();
};

}  // namespace marudo
