#pragma once
// The machine of game scenes and the main camera. MakeScene switches the current game scene
// and runs its routine (assembling stages, waiting for the start touch, running the round,
// sending level analytics, looping back after a clear or a fail). Once per frame, after all
// other per-frame work, the camera moves towards the current scene's camera plan, shakes,
// eases its field of view and the shadow distance.
//
// Start-up refuses to run on broken scene data (a reachable scene without a plan, a plan
// without cameras, an empty or unplanned stage list): Start throws SceneDataError naming
// everything missing, the engine logs it, and the GameManager disables itself, so no scene
// ever reads past a list.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/common/scene_flow.h"
#include "game/common/scene_name.h"
#include "game/common/scene_singleton.h"
#include "game/flow/player_controller.h"
#include "game/flow/scene_plan.h"
#include "game/flow/stage_manager.h"

namespace engine {
class EngineLoop;
}

namespace marudo {

class SceneDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameManager : public SceneFlow, public SceneSingleton<GameManager> {
 public:
  using SceneSingleton<GameManager>::Instance;
  using SceneSingleton<GameManager>::SingletonMissingMessage;

  engine::Ref<PlayerController> playerController;
  engine::Ref<StageManager> stageManager;
  engine::Ref<engine::Light> mainLight;
  bool useDynamicFov = false;
  float standardFov = 60.0f;  // degrees
  std::vector<engine::Ref<ScenePlan>> scenePlans;
  bool isCameraManualControl = false;
  engine::Ref<ScenePlan> previousScenePlan;
  engine::Ref<ScenePlan> nowScenePlan;
  engine::Ref<engine::Camera> mainCamera;
  std::vector<engine::Ref<engine::GameObject>> allSceneObjects;
  // The shadow distance lives in engine::RenderSettings, so no pipeline object is kept.
  engine::RoutineHandle nowCameraShakingRoutine;
  engine::Vector3 cameraShakeOffset{};

  void MakeScene(SceneName targetSceneName) override;
  bool SceneEquals(SceneName sceneName) const override;
  // nowScenePlan's camera index; nothing without a current scene.
  void SetNowCameraIndex(int cameraIndex) override;
  int CameraPlanCount(SceneName sceneName) override;
  ScenePlan* GetScenePlan(SceneName sceneName) const;
  // Radius in world units, duration in seconds; a running shake is replaced.
  void CameraShake(float shakeRadius, float shakeSec);
  void SetUI(const std::vector<engine::Ref<engine::GameObject>>& targets);
  void RegisterScenePlans();
  void RegisterAllSceneObjects();

  engine::Routine AwaitMouseButtonDownRoutine();
  engine::Routine AwaitMouseButtonUpRoutine();
  engine::Routine AwaitGetKeyDownRoutine(engine::KeyCode keycode);
  engine::Routine AwaitSpaceIfEditor(float f);
  static float CalcVertivalFOV(float hFOVInDeg, float aspectRatio);

  // The scenes the data must plan: the fixed ones and each listed stage's in-game scene.
  // Throws SceneDataError naming every fault; start-up calls it.
  void ValidateSceneData() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Runs the camera step in the frame loop's dispatch phase, which follows every Update,
  // routine resumption and LateUpdate of the frame, whatever order objects were made in.
  class CameraStepHook final : public engine::IEngineSystem {
   public:
    explicit CameraStepHook(GameManager& owner) : owner_(owner) {}
    void OnDispatch() override { owner_.CameraStep(); }

   private:
    GameManager& owner_;
  };

  engine::Routine SceneRoutine(SceneName sceneName);
  engine::Routine CameraShakeRoutine(float shakeRadius, float shakeSec);
  void CameraStep();
  void StartFlow();

  CameraStepHook cameraStepHook_{*this};
  engine::EngineLoop* hookedLoop_ = nullptr;
};

}  // namespace marudo
