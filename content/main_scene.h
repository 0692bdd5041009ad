#pragma once
// The one game scene: camera and light, the game's managers, the scene plans of all fifteen
// game scenes with their cameras, the main canvas with every screen, and the stages the
// caller hands in. The whole tree is built inside one construction scope, so every Awake
// runs once the scene is complete, as for a loaded scene; the flow starts on the first frame
// (GameManager's Start), which is also where broken scene data is refused.
//
// A stage comes as a builder (StageContent) that the scene runs while it is being built: the
// builder makes the stage's tutorial panel under the canvas, adds the camera plans its scenes
// need and answers the stage's StagePlan. The stages are listed in stageNameList in the order
// given. Scenes no stage gives a camera get the scene's default camera, so every scene has one.
#include <functional>
#include <vector>

#include "content/ui/main_canvas.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/ads/ad_manager.h"
#include "game/common/scene_name.h"
#include "game/common/stage_name.h"
#include "game/common/stage_plan.h"
#include "game/flow/camera_plan.h"
#include "game/flow/game_manager.h"
#include "game/flow/setting_manager.h"
#include "game/flow/stage_manager.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"

namespace content {

// Where a CameraPlan sits: world position (for the in-game scenes, an offset the round adds
// its player's position to), Euler angles in degrees, and the plan's blend rates.
struct CameraSetup {
  engine::Vector3 position{};
  engine::Vector3 eulerAngles{};
  float cameraPosSpeed = 2.5f;
  float cameraRotSpeed = 2.5f;
  float fovOffset = 0.0f;
  float fovSpeed = 2.5f;
  int shadowMaxDist = 50;
};

// What a stage builder may touch while the scene is being built. Valid only during the call.
class StageContentContext {
 public:
  virtual ~StageContentContext() = default;
  virtual engine::Scene& scene() = 0;
  // A full-screen rect under the main canvas, drawn above the HUD and below the clear, fail
  // and settings screens and the black panel: the stage's tutorial panel goes here.
  virtual engine::Transform& stagePanelParent() = 0;
  // For the templates and materials a round's content provides (glass footholds, candy).
  virtual marudo::StageManager& stageManager() = 0;
  // Appends a camera plan to the scene's plan; its index is the order of these calls for
  // that scene (the in-game steps number their cameras this way, from 0).
  virtual marudo::CameraPlan& AddCameraPlan(marudo::SceneName scene, const CameraSetup& setup) = 0;
  // One camera each for TapToStart, LevelClear and Fail at one shared index, which is the
  // stage's cameraIndexToUse. Answers that index.
  virtual int AddStageCameras(const CameraSetup& tapToStart, const CameraSetup& levelClear,
                              const CameraSetup& fail) = 0;
};

using StageContentBuilder = std::function<marudo::StagePlan(StageContentContext&)>;

struct StageContent {
  marudo::StageName stageName = marudo::StageName::None;
  StageContentBuilder build{};
};

struct MainSceneOptions {
  // In play order (stageNameList); empty leaves the list empty, which start-up refuses.
  std::vector<StageContent> stages{};
};

// The objects a host, a bot or a test reaches for; all belong to the scene.
struct MainScene {
  engine::Ref<marudo::GameManager> gameManager;
  engine::Ref<marudo::StageManager> stageManager;
  engine::Ref<marudo::UIManager> uiManager;
  engine::Ref<marudo::AdManager> adManager;
  engine::Ref<marudo::SettingManager> settingManager;
  engine::Ref<engine::Camera> mainCamera;
  // The main canvas with its screens and buttons.
  ui::MainCanvas screens;
};

MainScene BuildMainScene(engine::Scene& scene, const MainSceneOptions& options);

// Physics layers of the scene, named with engine::LayerMask::SetLayerName.
inline constexpr int kBottomLayer = 8;         // "Bottom": the ground contestants walk on
inline constexpr int kParticipantLayer = 9;    // "Participant": contestants and devils
inline constexpr int kDalgonaPieceLayer = 10;  // "DalgonaPiece": pieces still in the candy
inline constexpr int kDebrisLayer = 11;        // "Debris": pieces and fragments that fall to the ground

}  // namespace content
