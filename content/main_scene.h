#pragma once
// The one game scene: camera and light, the game's managers, the scene plans of all fifteen
// game scenes with their cameras, the main canvas with every screen, and the stages the
// caller hands in. The whole tree is built inside one construction scope, so every Awake
// runs once the scene is complete, as for a loaded scene; the flow starts on the first frame
// (GameManager's Start), which is also where broken scene data is refused.
//
// A stage comes as a builder (StageContent, content/stage_content.h) that the scene runs while
// it is being built. The stages are listed in stageNameList in the order given. Scenes no stage gives a camera get the scene's default camera, so every scene has one.
#include <vector>

#include "content/stage_content.h"
#include "content/ui/main_canvas.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/ads/ad_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/setting_manager.h"
#include "game/flow/stage_manager.h"
#include "game/ui/ui_manager.h"

namespace content {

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
