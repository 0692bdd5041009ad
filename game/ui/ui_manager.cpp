/*
 * Runs the fade panel, the money texts, the result buttons and the skip countdown. The
 * BlackPanelRoutine overloads all lead to FadeBlackPanel, which blends the panel frame by frame
 * towards one target colour. The button handlers pay, request a video or ask SceneFlow for the
 * next scene; the countdown polls SceneFlow and stops itself once the scene is no longer Fail.
 * Unset texts and gauges are skipped, while an unset black panel is logged.
 */
#include "game/ui/ui_manager.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "engine/ui/rect_transform.h"
#include "game/common/ad_pacing.h"
#include "game/common/data_manager.h"
#include "game/common/game_sounds.h"
#include "game/common/scene_flow.h"
#include "game/common/scene_name.h"

namespace marudo {

namespace {

engine::Color WithAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

// A missing SceneFlow counts as having left Fail, so the countdown loops end instead of running on
// without it.
bool StillInFail() {
  SceneFlow* flow = SceneFlow::Instance();
  return flow != nullptr && flow->SceneEquals(SceneName::Fail);
}

}  // namespace

void UIManager::Awake() { stageManager = StageContainers::Instance(); }

void UIManager::Start() {
  if (engine::Image* strip = admobPanel.get()) {
    if (engine::RectTransform* rect = strip->rectTransform()) {
      rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, kBannerStripHeight);
    }
  }
}

engine::Routine UIManager::BlackPanelRoutine(bool isBlack, float totalTime) {
  // The float argument selects the alpha overload: true fades to 1, false to 0.
  co_await BlackPanelRoutine(isBlack ? 1.0f : 0.0f, totalTime);
}

engine::Routine UIManager::BlackPanelRoutine(float targetAlpha, float totalTime) {
  engine::Image* panel = blackPanel.get();
  if (panel == nullptr) {
    engine::Debug::LogError("UIManager: blackPanel is not set; give the scene a full-screen black image", this);
    co_return;
  }
  // Only the alpha changes; the panel keeps its current red, green and blue.
  co_await FadeBlackPanel(WithAlpha(panel->color, targetAlpha), totalTime);
}

engine::Routine UIManager::BlackPanelRoutine(engine::Color startColor, float targetAlpha, float totalTime) {
  // Set before the inner routine runs, because the fade takes its start from the panel's current
  // colour.
  if (engine::Image* panel = blackPanel.get()) panel->color = startColor;
  co_await BlackPanelRoutine(targetAlpha, totalTime);
}

engine::Routine UIManager::BlackPanelRoutine(engine::Color startColor, engine::Color endColor, float targetAlpha,
                                             float totalTime) {
  if (engine::Image* panel = blackPanel.get()) panel->color = startColor;
  co_await FadeBlackPanel(WithAlpha(endColor, targetAlpha), totalTime);
}

engine::Routine UIManager::FadeBlackPanel(engine::Color target, float totalTime) {
  // The caller's routine owns this one (it is awaited, not started here), so the panel is
  // held by handle and re-checked after every frame.
  engine::Ref<engine::Image> panel = blackPanel;
  if (!panel) {
    engine::Debug::LogError("UIManager: blackPanel is not set; give the scene a full-screen black image", this);
    co_return;
  }
  panel->gameObject().SetActive(true);
  panel->raycastTarget = true;
  engine::Color start = panel->color;
  float elapsed = 0.0f;
  while (true) {
    // Time is added before the first blend, so the fade already moves on its first frame. From
    // alpha 0 to 1 over 2 s, 0.5 s elapsed gives 0.25.
    elapsed += engine::Time::deltaTime();
    // A zero-length fade ends at once instead of blending by 0/0.
    if (elapsed > totalTime || totalTime <= 0.0f) {
      panel->color = target;
      panel->raycastTarget = false;
      co_return;
    }
    panel->color = engine::Color::Lerp(start, target, elapsed / totalTime);
    co_await engine::NextFrame{};
    // The loop uses only locals and parameters, no members, so after a wait it needs just the
    // panel to be alive.
    if (!panel) co_return;
  }
}

void UIManager::RefreshAllUI() {
  if (engine::Text* money = moneyText_always.get()) money->text = std::to_string(DataManager::Money_LOCAL());
  if (engine::Text* reward = moneyText_clear.get()) reward->text = std::to_string(kClearReward);
}

void UIManager::ShowMoney(int money) {
  if (engine::Text* text = moneyText_always.get()) text->text = std::to_string(money);
}

void UIManager::OnClickedBtn_NextStage() {
  // Paid before the scene change, so the refresh made at that change comes after the payment.
  DataManager::AddMoneyAndRefresh(kClearReward);
  GameSounds::Play(GameSoundName::Coins);
  if (SceneFlow* flow = SceneFlow::Instance()) flow->MakeScene(SceneName::LevelClearAfter);
}

void UIManager::OnClickedBtn_Retry() {
  if (SceneFlow* flow = SceneFlow::Instance()) flow->MakeScene(SceneName::LevelFailAfter);
}

void UIManager::OnClickedBtn_Skip() {
  if (AdPacing* ads = AdPacing::Instance()) ads->ShowRewardedVideo(RVTypeName::SkipRv_Level);
}

void UIManager::ChangeSkyBox(SkyBoxTypeName skyBoxTypeName) {
  // A value outside these cases leaves the current sky box in place.
  switch (skyBoxTypeName) {
    case SkyBoxTypeName::Ocean: engine::RenderSettings::skybox = skyBox_ocean; break;
    case SkyBoxTypeName::WinterNight: engine::RenderSettings::skybox = skyBox_winterNight; break;
  }
}

engine::Routine UIManager::AwaitSkipRVRoutine() {
  // Handles are copied up front so the loops read no members of a manager that may be destroyed
  // while they wait; self tells afterwards whether it still exists.
  engine::Ref<UIManager> self(this);
  engine::Ref<SimpleGaugeBar> gauge = failGaugeBar;
  engine::Ref<engine::Button> decline = noThanksBtn;
  engine::Ref<engine::Text> digits = countdownText;
  engine::Ref<engine::Text> declineLabel = decline ? decline->GetComponentInChildren<engine::Text>(true) : nullptr;

  if (gauge) {
    gauge->targetPerone = 1.0f;
    if (engine::Image* fill = gauge->fillRect.get()) fill->SetFillAmount(1.0f);
  }
  if (declineLabel) declineLabel->color = WithAlpha(engine::Color::white, 0.0f);
  if (decline) decline->interactable = false;

  float elapsed = 0.0f;
  int lastShown = -1;  // a tick for every new digit
  while (StillInFail()) {
    elapsed += engine::Time::deltaTime();
    float ratio = elapsed / kSkipCountdownSeconds;
    if (gauge) gauge->targetPerone = 1.0f - ratio;
    // Truncated: 5 during the first second, 1 during the fifth, 0 on the frame that ends it.
    const int shown = static_cast<int>(kSkipCountdownSeconds + 1.0f - elapsed);
    if (digits) digits->text = std::to_string(shown);
    // The closing frame shows 0 and stays silent: 5.02 s elapsed gives 0.98, cut to 0.
    if (shown != lastShown && shown > 0) GameSounds::Play(GameSoundName::CountdownTick);
    lastShown = shown;
    if (ratio > 1.0f) break;
    co_await engine::NextFrame{};
  }
  // Both loop exits arrive here. Time running out goes on to the fade; leaving Fail or losing the
  // manager stops with the decline button still disabled.
  if (!self || !StillInFail()) co_return;

  // The button works from the start of the fade, while its label is still transparent.
  if (decline) decline->interactable = true;
  elapsed = 0.0f;
  while (StillInFail()) {
    elapsed += engine::Time::deltaTime();
    float ratio = elapsed / kNoThanksFadeSeconds;
    if (declineLabel) declineLabel->color.a = engine::Mathf::Lerp(0.0f, 1.0f, ratio);
    if (ratio > 1.0f) break;
    co_await engine::NextFrame{};
  }
}

}  // namespace marudo
