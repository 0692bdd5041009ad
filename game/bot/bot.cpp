/*
 * Drives the game one decision per frame from Update, which notes scene changes, lets WatchAd take
 * over while a full-screen ad is up, and then acts by scene. Menu scenes are answered with taps on
 * buttons or free points, and rounds are handed to the stage's strategy, which acts back through
 * the BotContext methods. Scene entry resets the per-screen decisions and records results. Offers
 * and ads draw from adRandom_, apart from the generator the strategies are given.
 */
#include "game/bot/bot.h"

#include <iostream>
#include <utility>

#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/common/round_strategy_catalog.h"
#include "game/common/static_method.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_plan.h"
#include "game/flow/stage_manager.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "plugins/mediation/max_ad_overlay.h"
#include "sdk/luma_sdk.h"

namespace marudo {
namespace {

// Offers are taken only where an ad network can answer them: a game without one (a test
// world) would sit paused under a request nobody ends.
bool AdNetworkRuns() { return Tarnwell::HyperCasual::LumaSDK::InitializationComplete(); }

// Empty when a tap would have no effect, because the button is hidden or not interactable, or when
// it has no screen rectangle to aim at.
std::optional<engine::Vector2> CentreOf(const engine::Button& button) {
  if (!button.gameObject().activeInHierarchy() || !button.IsInteractable()) return std::nullopt;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&button.transform());
  if (rect == nullptr) return std::nullopt;
  const engine::Rect screen = rect->GetScreenRect();
  return engine::Vector2(screen.center().x, screen.center().y);
}

}  // namespace

// The strategies are created here once and kept for the bot's life, so a stage played again gets
// the same object, told of the new round through OnRoundStart.
Bot& Bot::Attach(engine::Scene& scene, engine::ScriptedInputSource& input, std::uint32_t seed) {
  Bot& bot = scene.CreateObject("Bot").AddComponent<Bot>();
  bot.SetInput(input);
  bot.SetSeed(seed);
  for (StageName stage : RoundStrategyCatalog::Stages()) bot.SetStrategy(stage, RoundStrategyCatalog::Create(stage));
  return bot;
}

void Bot::SetStrategy(StageName stage, std::unique_ptr<IRoundStrategy> strategy) {
  strategies_[stage] = std::move(strategy);
}

int Bot::ClearCount() const {
  int count = 0;
  for (const BotResult& result : results_) count += result.cleared ? 1 : 0;
  return count;
}

int Bot::FailCount() const { return static_cast<int>(results_.size()) - ClearCount(); }

double Bot::Now() const { return engine::Time::realtimeSinceStartupAsDouble(); }

bool Bot::IsPressed() const { return input_ != nullptr && input_->IsPressed(); }

// The input methods do nothing until an input source is set. Those without a point choose one
// clear of the UI, so a press meant for the field does not land on a button.
void Bot::Press() {
  if (input_ != nullptr) input_->Press(FreeScreenPoint());
}

void Bot::Release() {
  if (input_ != nullptr) input_->Release();
}

void Bot::Tap() {
  if (input_ != nullptr) input_->Tap(FreeScreenPoint());
}

void Bot::PressAt(engine::Vector2 screenPoint) {
  if (input_ != nullptr) input_->Press(screenPoint);
}

void Bot::MoveTo(engine::Vector2 screenPoint) {
  if (input_ != nullptr) input_->Move(screenPoint);
}

void Bot::TapAt(engine::Vector2 screenPoint) {
  if (input_ != nullptr) input_->Tap(screenPoint);
}

// The result is cached and looked up again only when the reference is empty. The button finders
// read game_ directly, so they rely on Update having called this first.
GameManager* Bot::Game() {
  // Looked up quietly: a bot attached before the game scene is built just waits for it.
  if (!game_) game_ = engine::Ref<GameManager>(scene().FindObjectOfType<GameManager>(true));
  return game_.get();
}

void Bot::Update() {
  GameManager* game = Game();
  if (game == nullptr || !game->nowScenePlan || input_ == nullptr) return;
  const SceneName scene = game->nowScenePlan->sceneName;
  // Comes before the pending-input and ad checks, so a result is recorded on the frame its scene
  // is first seen, even if neither lets the bot act.
  if (scene != lastScene_) {
    lastScene_ = scene;
    OnSceneEntered(scene);
  }
  // Input queued in a frame is delivered at the next one; never stack a second gesture on it.
  if (input_->HasPending()) return;
  if (WatchAd()) return;

  if (scene == SceneName::TapToStart) {
    if (!boosterDecided_) {
      boosterDecided_ = true;
      // The draw comes first, so it is used up whether or not a network runs and later draws stay
      // in step. The offer is considered once per start screen, even if the panel turns out not to
      // be there.
      if (adRandom_.value() < kBoosterOfferShare && AdNetworkRuns()) {
        if (const auto offer = BoosterOfferPoint()) {
          TapAt(*offer);
          lastTapAt_ = Now();
          return;
        }
      }
    }
    TapAtIntervals(FreeScreenPoint());
  } else if (scene == SceneName::LevelClear) {
    if (const auto next = NextButtonPoint()) TapAtIntervals(*next);
  } else if (scene == SceneName::Fail) {
    if (!skipDecided_) {
      skipDecided_ = true;
      skipChosen_ = adRandom_.value() < kSkipOfferShare && AdNetworkRuns();
    }
    // One try at the skip once the screen has settled (a tap during its fade is lost), as a
    // player would: if no video comes, the fail screen's retry.
    const bool settled = Now() - failEnteredAt_ >= kSkipReadSeconds;
    const auto skip = skipChosen_ ? SkipButtonPoint() : std::nullopt;
    // Holds back the retry too while the skip is waiting for the screen to settle; otherwise the
    // fail screen could be left before the skip is tried.
    if (skip && !settled) return;
    if (skip) {
      // Cleared before the tap, so the following frames go to the retry button. Setting lastTapAt_
      // keeps that retry at least one tap interval away.
      skipChosen_ = false;
      TapAt(*skip);
      lastTapAt_ = Now();
    } else if (const auto retry = RetryButtonPoint()) {
      TapAtIntervals(*retry);
    }
  } else if (IsInGameScene(scene)) {
    StageManager* stages = StageManager::Instance();
    if (stages == nullptr) return;
    auto found = strategies_.find(stages->nowStageName);
    if (found != strategies_.end()) found->second->PlayFrame(*this);
  } else if (IsPressed()) {
    // In the remaining scenes nothing is played, so a finger still held down from before is
    // lifted.
    Release();
  }
}

void Bot::OnSceneEntered(SceneName scene) {
  if (scene == SceneName::TapToStart) boosterDecided_ = false;
  if (scene == SceneName::Fail) {
    skipDecided_ = false;
    failEnteredAt_ = Now();
  }
  if (scene == SceneName::LevelClear || scene == SceneName::Fail) {
    // Lifts a finger the strategy left down, as PlayFrame is no longer called to do it.
    if (IsPressed()) Release();
    RecordResult(scene == SceneName::LevelClear);
    return;
  }
  if (!IsInGameScene(scene)) return;
  StageManager* stages = StageManager::Instance();
  if (stages == nullptr) return;
  auto found = strategies_.find(stages->nowStageName);
  if (found != strategies_.end()) found->second->OnRoundStart(*this);
}

void Bot::RecordResult(bool cleared) {
  BotResult result;
  result.cleared = cleared;
  // Real time since startup at the moment of the result, not the length of the round.
  result.seconds = Now();
  if (StageManager* stages = StageManager::Instance()) {
    result.stage = stages->nowStageName;
    // Failures so far since the last clear of this stage, and this try.
    if (const StagePlan* plan = stages->GetStagePlan(result.stage)) result.attempt = plan->analytics_attempts + 1;
  }
  results_.push_back(result);
  if (printResults_) std::cout << result.ToLine() << std::endl;
}

void Bot::TapAtIntervals(engine::Vector2 screenPoint) {
  // With an interval of 0.5, a tap at 10.0 blocks one at 10.3 and allows one at 10.5. lastTapAt_
  // starts far in the past, so the first tap is never held back.
  if (Now() - lastTapAt_ < kTapIntervalSeconds) return;
  lastTapAt_ = Now();
  input_->Tap(screenPoint);
}

// Tries fixed shares of the screen in order and returns the first point not over UI. On a 1080 by
// 1920 screen the first candidate is (540, 1056). If all are covered, that same point is returned,
// so callers always get one.
engine::Vector2 Bot::FreeScreenPoint() const {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // The middle of the field first; screens put their buttons low, high and in the corners.
  static constexpr engine::Vector2 kCandidates[] = {{0.5f, 0.55f}, {0.5f, 0.45f}, {0.3f, 0.6f}, {0.7f, 0.6f},
                                                    {0.5f, 0.7f},  {0.3f, 0.4f},  {0.7f, 0.4f}};
  for (const engine::Vector2& share : kCandidates) {
    const engine::Vector2 point(share.x * width, share.y * height);
    if (!StaticMethod::IsPointerOverUIObject(point)) return point;
  }
  return {0.5f * width, 0.55f * height};
}

std::optional<engine::Vector2> Bot::NextButtonPoint() const {
  GameManager* game = game_.get();
  const ScenePlan* clear = game != nullptr ? game->GetScenePlan(SceneName::LevelClear) : nullptr;
  if (clear == nullptr) return std::nullopt;
  // The clear screen's one button is the next-stage button.
  for (const auto& object : clear->sceneObjects) {
    if (!object) continue;
    for (const engine::Button* button : object->GetComponentsInChildren<engine::Button>()) {
      if (auto point = CentreOf(*button)) return point;
    }
  }
  return std::nullopt;
}

// The fail screen's noThanksBtn serves as retry; empty while it is missing or cannot be tapped.
std::optional<engine::Vector2> Bot::RetryButtonPoint() const {
  UIManager* ui = UIManager::Instance();
  if (ui == nullptr || !ui->noThanksBtn) return std::nullopt;
  return CentreOf(*ui->noThanksBtn);
}

std::optional<engine::Vector2> Bot::SkipButtonPoint() const {
  GameManager* game = game_.get();
  const ScenePlan* fail = game != nullptr ? game->GetScenePlan(SceneName::Fail) : nullptr;
  if (fail == nullptr) return std::nullopt;
  for (const auto& object : fail->sceneObjects) {
    if (!object) continue;
    for (const engine::Button* button : object->GetComponentsInChildren<engine::Button>()) {
      // The search ends at the first button with this name, even if it cannot be tapped now; the
      // caller then falls through to retry.
      if (button->gameObject().name() == "SkipBtn") return CentreOf(*button);
    }
  }
  return std::nullopt;
}

// Aims at the centre of the whole panel, not at a button inside it, and only while the panel is
// showing.
std::optional<engine::Vector2> Bot::BoosterOfferPoint() const {
  UIManager* ui = UIManager::Instance();
  const Panel_BoosterRV* panel = ui != nullptr ? ui->panel_boosterRV.get() : nullptr;
  if (panel == nullptr || !panel->gameObject().activeInHierarchy()) return std::nullopt;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&panel->transform());
  if (rect == nullptr) return std::nullopt;
  const engine::Rect screen = rect->GetScreenRect();
  return engine::Vector2(screen.center().x, screen.center().y);
}

// Returns true for as long as the ad is up, even on frames without a tap, so that Update leaves
// the game beneath it alone.
bool Bot::WatchAd() {
  plugins::MaxAdOverlay* ad = plugins::MaxAdOverlay::CurrentFullscreen();
  if (ad == nullptr) return false;
  if (IsPressed()) Release();
  // The closing time is drawn once per ad; drawing it every frame would keep moving the moment.
  if (watchedAd_.get() != ad) {
    watchedAd_ = engine::Ref<engine::Object>(*ad);
    const double reaction = adRandom_.Range(0.3f, 1.2f);
    // Only a rewarded ad uses up this draw. For a 30-second video, an impatient bot closes 1 to 15
    // seconds in and a patient one at 30, each plus a reaction of 0.3 to 1.2 seconds.
    const bool impatient = ad->kind() == plugins::MaxAdOverlay::Kind::Rewarded && adRandom_.value() < kRewardedImpatienceShare;
    // The ad's seconds: the close button's delay, or the video's length.
    closeAdAfter_ = impatient ? adRandom_.Range(1.0f, 0.5f * static_cast<float>(ad->content().seconds)) + reaction
                              : ad->content().seconds + reaction;
  }
  // Both conditions must hold: a bot that wants to leave early still waits for the ad to enable
  // closing.
  if (ad->ShownSeconds() < closeAdAfter_ || !ad->CloseEnabled()) return true;
  for (const engine::Button* button : ad->GetComponentsInChildren<engine::Button>()) {
    if (button->gameObject().name() != "CloseButton") continue;
    // Repeated at the tap interval until the ad is gone, so a tap that has no effect is tried
    // again.
    if (auto point = CentreOf(*button)) TapAtIntervals(*point);
  }
  return true;
}

}  // namespace marudo
