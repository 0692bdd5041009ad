#pragma once
// The shared pieces of the in-game UI: the black fade panel that covers every change of stage,
// the money texts, the clear and fail screens' handlers with the fail screen's skip countdown,
// and the sky box of the stage. The screens themselves are scene objects the scene flow shows
// and hides.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/money_display.h"
#include "game/common/scene_singleton.h"
#include "game/common/sky_box_type_name.h"
#include "game/common/stage_containers.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/progress_bar_set.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace marudo {

class UIManager : public MoneyDisplay, public SceneSingleton<UIManager> {
 public:
  using SceneSingleton<UIManager>::Instance;
  using SceneSingleton<UIManager>::SingletonMissingMessage;

  // The clear screen promises and pays this, whatever the stage.
  static constexpr int kClearReward = 250;
  // Seconds the fail screen counts down before the decline button works, then the seconds its
  // label takes to fade in.
  static constexpr float kSkipCountdownSeconds = 5.0f;
  static constexpr float kNoThanksFadeSeconds = 1.0f;
  // Canvas units kept clear at the bottom for the banner ad.
  static constexpr float kBannerStripHeight = 200.0f;

  // The stage list, fetched when the object is created (seen through its role, being above).
  engine::Ref<StageContainers> stageManager;
  // Pop-ups and authoring panels go under it.
  engine::Ref<engine::Canvas> mainCanvas;
  // Full-screen; once shown it is never hidden again, its alpha alone decides what is seen.
  engine::Ref<engine::Image> blackPanel;
  engine::Ref<engine::Image> admobPanel;
  engine::Ref<Panel_BoosterRV> panel_boosterRV;
  engine::Ref<engine::Text> moneyText_always;
  engine::Ref<engine::Text> moneyText_clear;
  engine::Ref<ProgressBarSet> progressBarSet;
  engine::Ref<SimpleGaugeBar> failGaugeBar;
  engine::Ref<engine::Button> noThanksBtn;
  engine::Ref<engine::Text> countdownText;
  std::shared_ptr<engine::Material> skyBox_winterNight;
  std::shared_ptr<engine::Material> skyBox_ocean;

  // Fades the black panel; the panel catches touches only while a fade runs. Each returns a
  // routine for the caller to await (or start); it fades from the panel's colour at the
  // moment it starts running. Times in seconds.
  engine::Routine BlackPanelRoutine(bool isBlack, float totalTime);
  engine::Routine BlackPanelRoutine(float targetAlpha, float totalTime);
  engine::Routine BlackPanelRoutine(engine::Color startColor, float targetAlpha, float totalTime);
  engine::Routine BlackPanelRoutine(engine::Color startColor, engine::Color endColor, float targetAlpha, float totalTime);

  // Called by the scene flow at every scene change.
  void RefreshAllUI();
  // The always-visible money text.
  void ShowMoney(int money) override;
  void OnClickedBtn_NextStage();
  void OnClickedBtn_Retry();
  void OnClickedBtn_Skip();
  void ChangeSkyBox(SkyBoxTypeName skyBoxTypeName);
  // The fail screen's countdown; ends at once when the scene leaves Fail (skip video bought).
  engine::Routine AwaitSkipRVRoutine();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine FadeBlackPanel(engine::Color target, float totalTime);
};

}  // namespace marudo
