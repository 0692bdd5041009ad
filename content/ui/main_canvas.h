#pragma once
// The main screen canvas and every screen on it, in drawing order: the HUD (money, settings
// button, progress gauge, booster offer, tutorial hints), the stages' tutorial panels, the
// tap-to-start, clear and fail screens, the settings panel, the compliments, the banner strip
// and, over everything, the black fade panel. Wires the UI managers' fields and binds every
// button to its handler.
//
// Which screen shows in which game scene is the scene plans' business: the screens that
// follow the scene (tap to start, clear, fail, the settings button) are returned for them.
// The booster offer, the progress gauge and the hints are driven by stage assembly and the
// rounds, so no scene plan lists them (a scene change would otherwise show a booster that
// was already bought). The money text and the banner strip are always visible.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/flow/setting_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/ui/compliment_manager.h"
#include "game/ui/simple_pop_up_manager.h"
#include "game/ui/ui_manager.h"

namespace content::ui {

// The reference layout, portrait.
inline constexpr float kReferenceWidth = 1242.0f;
inline constexpr float kReferenceHeight = 2688.0f;

struct CanvasManagers {
  marudo::UIManager& ui;
  marudo::SettingManager& settings;
  marudo::TutorialManager& tutorials;
  marudo::ComplimentManager& compliments;
  marudo::SimplePopUpManager& popUps;
};

struct MainCanvas {
  engine::Ref<engine::Canvas> canvas;
  // Stage tutorial panels go here (between the HUD and the screens).
  engine::Ref<engine::Transform> stagePanels;

  engine::Ref<engine::GameObject> tapToStartPanel;
  engine::Ref<engine::GameObject> levelClearPanel;
  engine::Ref<engine::GameObject> failPanel;
  engine::Ref<engine::GameObject> settingOnButtonObject;

  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> skipButton;
  engine::Ref<engine::Button> noThanksButton;
  engine::Ref<engine::Button> boosterButton;
  engine::Ref<engine::Button> settingOnButton;
  engine::Ref<engine::Button> settingBackgroundButton;
  engine::Ref<engine::Button> settingCloseButton;
  engine::Ref<engine::Button> privacyButton;
};

MainCanvas BuildMainCanvas(engine::Scene& scene, const CanvasManagers& managers);

}  // namespace content::ui
