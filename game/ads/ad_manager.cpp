/*
 * Runs a one-second clock coroutine that starts the SDK, asks for the banner, refreshes the remote
 * tuning and counts adTimer. Interstitials come from two places, the clock and
 * PlayInterstitalWhenSceneChanged, which counts adFrequencyStack; nowAdMode decides whether the
 * clock may play one, and both paths end in ShowInterstitialProperly, which zeroes adTimer. A
 * rewarded video goes from ShowRewardedVideo to the SDK and returns through the listener set in
 * Awake to one of three endings, each of which lifts the pause. The clock does not run until
 * InitializeAdManager is called, and SDK calls outside Awake and OnDestroy go through sdk_.
 */
#include "game/ads/ad_manager.h"

#include <charconv>
#include <string>
#include <system_error>

#include "engine/audio/audio_listener.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "game/common/data_manager.h"
#include "game/flow/game_manager.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "sdk/luma_sdk.h"

namespace marudo {
namespace {

using Tarnwell::HyperCasual::AnalyticsParameters;

constexpr const char* kPlacement = "default";
// The banner is asked for again at these clock values after start and after every
// interstitial, in case the SDK was not ready before.
constexpr int kBannerRetryUntilTick = 15;
constexpr int kBannerRetryEveryTicks = 3;
constexpr int kRemoteTuningEveryTicks = 5;
constexpr float kTickSeconds = 1.0f;

// A decimal 32-bit integer with an optional sign, surrounding blanks allowed, nothing else.
bool ParseInt32(const std::string& text, int& out) {
  // Trims both ends by moving two pointers, because from_chars skips no blanks itself: " 42 "
  // parses as 42, and a text of blanks alone is refused.
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (begin != end && blank(*begin)) ++begin;
  while (end != begin && blank(*(end - 1))) --end;
  if (begin == end) return false;
  // from_chars takes a minus sign but no plus, so the plus is stepped over here.
  if (*begin == '+') ++begin;
  // Parsed into a local so that out keeps its old value on failure.
  int value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // The stop test refuses trailing text such as "12a"; the error test refuses text without digits
  // and values beyond int, such as 2147483648.
  if (error != std::errc() || stop != end) return false;
  out = value;
  return true;
}

}  // namespace

// sdk_ is never null: it starts as the direct calls, and SetSdkCalls puts them back when given
// null. The other methods use it without a test.
AdManager::AdManager() : sdk_(std::make_shared<AdSdkCalls>()) {}

void AdManager::Awake() {
  // The listener stays with the SDK after OnDestroy, so it holds a Ref and tests it on each
  // ending; once this component is gone, the endings do nothing.
  const engine::Ref<AdManager> self(this);
  Tarnwell::HyperCasual::LumaSDK::SetRewardedListener({
      .onSuccess = [self] { if (self) self->OnVideoSuccessEvent(); },
      .onFail = [self] { if (self) self->OnVideoFailEvent(); },
      .onCanceled = [self] { if (self) self->OnVideoCanceledEvent(); },
  });
  using Tarnwell::HyperCasual::LumaSDK;
  interstitialShown_ = LumaSDK::InterstitialDisplayEvent.Add([] { engine::AudioListener::SetPause(true); });
  interstitialClosed_ = LumaSDK::InterstitialCloseEvent.Add([] { engine::AudioListener::SetPause(false); });
  // A failed interstitial lifts the mute as a closed one does, so the game's sound does not depend
  // on a close event arriving.
  interstitialFailed_ = LumaSDK::InterstitialFailEvent.Add([] { engine::AudioListener::SetPause(false); });
}

void AdManager::OnDestroy() {
  using Tarnwell::HyperCasual::LumaSDK;
  LumaSDK::InterstitialDisplayEvent.Remove(interstitialShown_);
  LumaSDK::InterstitialCloseEvent.Remove(interstitialClosed_);
  LumaSDK::InterstitialFailEvent.Remove(interstitialFailed_);
}

// The new calls apply from the next use of sdk_. StartLumaSDK is called once, as the clock routine
// begins, so a replacement meant to see it must be set before InitializeAdManager.
void AdManager::SetSdkCalls(std::shared_ptr<AdSdkCalls> calls) {
  sdk_ = calls ? std::move(calls) : std::make_shared<AdSdkCalls>();
}

// False when there is no game manager or no current scene plan, so no interstitial plays before
// the first scene is set.
bool AdManager::IsAdScene() const {
  GameManager* manager = GameManager::Instance();
  if (manager == nullptr || !manager->nowScenePlan) return false;
  const SceneName scene = manager->nowScenePlan->sceneName;
  return scene == SceneName::LevelClearAfter || scene == SceneName::LevelFailAfter;
}

bool AdManager::IsAdFirstShowLevelOK() const {
  return DataManager::StageIndex_LOCAL() >= INTERSTITIAL_FIRST_SHOW_AT_PLACEMENT;
}

bool AdManager::IsAdFrequencyOK() const {
  // The test for 0 must come first, as it keeps the remainder from dividing by zero. With an
  // interval of 3 the rule holds at counts 3, 6 and 9.
  return INTERSTITIAL_AD_FREQUENCY_INTERVAL == 0 || adFrequencyStack % INTERSTITIAL_AD_FREQUENCY_INTERVAL == 0;
}

bool AdManager::IsAdTimerOK() const { return adTimer >= INTERSTITIAL_AD_TIME_INTERVAL; }

void AdManager::InitializeAdManager() {
  // A second clock would advance adTimer twice a second and start the SDK again.
  if (isAdManagerStarted) return;
  isAdManagerStarted = true;
  StartCoroutine(AdClockRoutine());
}

engine::Routine AdManager::AdClockRoutine() {
  sdk_->StartLumaSDK();
  if (sdk_->InitializationComplete()) {
    sdk_->ShowBanner();
  } else {
    // This wait leaves adTimer at 0, so the loop's first pass still counts as tick 0.
    co_await engine::WaitForSeconds{kTickSeconds};
  }
  while (true) {
    // With the constants above, the banner is asked for at ticks 0, 3, 6, 9, 12 and 15. An
    // interstitial returns the timer to 0, which opens this window again.
    if (adTimer <= kBannerRetryUntilTick && adTimer % kBannerRetryEveryTicks == 0 && sdk_->InitializationComplete()) {
      sdk_->ShowBanner();
    }
    if (adTimer % kRemoteTuningEveryTicks == 0) RegisterFirebaseConfigs();
    // Scaled time: the clock stands still while a rewarded video pauses the game.
    co_await engine::WaitForSeconds{kTickSeconds};
    adTimer += 1;
    // The timer keeps growing outside the ad scenes, so a rule met during a round plays its ad at
    // the first tick spent in an ad scene. In TimerAndFrequencyMode the clock plays nothing and
    // leaves the choice to the scene change.
    if (IsAdScene() && IsAdFirstShowLevelOK() && nowAdMode == AdMode::TimerOrFrequencyMode && IsAdTimerOK()) {
      ShowInterstitialProperly();
      engine::Debug::LogWarning("Timer 광고 재생! TimerOrFrequencyMode, IsAdTimerOK 걸렸다.");
    }
  }
}

// Runs on the clock at ticks divisible by 5, tick 0 included, so values that arrive late from the
// server are still picked up while the game runs.
void AdManager::RegisterFirebaseConfigs() {
  const auto readInt = [this](const char* key, int& field, bool namesValue) {
    const std::string text = sdk_->GetValueForKey(key);
    int value = 0;
    if (ParseInt32(text, value)) {
      field = value;
      engine::Debug::LogWarning(std::string("오 서버로부터 갱신됨 : ") + key + (namesValue ? ", " + text : std::string()));
    } else {
      // The field is left as it is, so it holds the last value that parsed, or the header's
      // starting value if none has.
      engine::Debug::LogWarning(std::string("기본값 쓰자~ : ") + key);
    }
  };

  readInt("INTERSTITIAL_AD_TIME_INTERVAL", INTERSTITIAL_AD_TIME_INTERVAL, true);
  readInt("INTERSTITIAL_AD_FREQUENCY_INTERVAL", INTERSTITIAL_AD_FREQUENCY_INTERVAL, true);

  const std::string dependency = sdk_->GetValueForKey("INTERSTITIAL_AD_INTERVAL_DEPENDENCY");
  // Matched exactly: a text such as "or" or an empty one leaves the current rule in place.
  if (dependency == "OR" || dependency == "AND") {
    INTERSTITIAL_AD_INTERVAL_DEPENDENCY = dependency;
    engine::Debug::LogWarning("오 서버로부터 갱신됨 : INTERSTITIAL_AD_INTERVAL_DEPENDENCY");
  } else {
    engine::Debug::LogWarning("기본값 쓰자~ : INTERSTITIAL_AD_INTERVAL_DEPENDENCY");
  }

  engine::Debug::Log("첫판광고 시작타이밍 from server : " + sdk_->GetValueForKey("INTERSTITIAL_FIRST_SHOW_AT_PLACEMENT"));
  readInt("INTERSTITIAL_FIRST_SHOW_AT_PLACEMENT", INTERSTITIAL_FIRST_SHOW_AT_PLACEMENT, false);

  engine::Debug::Log("RV_RESET_INT_QUEUE : " + sdk_->GetValueForKey("RV_RESET_INT_QUEUE"));
  readInt("RV_RESET_INT_QUEUE", RV_RESET_INT_QUEUE, false);

  // The mode is derived from the string on each refresh, so a value written straight to nowAdMode
  // lasts only until the next one.
  if (INTERSTITIAL_AD_INTERVAL_DEPENDENCY == "OR") {
    nowAdMode = AdMode::TimerOrFrequencyMode;
  } else if (INTERSTITIAL_AD_INTERVAL_DEPENDENCY == "AND") {
    nowAdMode = AdMode::TimerAndFrequencyMode;
  }
}

void AdManager::PlayInterstitalWhenSceneChanged() {
  // Counted before any check, so changes into scenes without ads count too. With an interval of 3,
  // the third change plays an ad only if it enters an ad scene; otherwise the next chance is the
  // sixth.
  adFrequencyStack += 1;
  if (!IsAdScene() || !IsAdFirstShowLevelOK()) return;
  // In this mode both rules must hold at the moment of the scene change. In the other mode only
  // the frequency rule is asked here, as the clock handles the timer rule.
  if (nowAdMode == AdMode::TimerAndFrequencyMode) {
    if (!IsAdTimerOK() || !IsAdFrequencyOK()) return;
    ShowInterstitialProperly();
    engine::Debug::LogWarning("WhenSceneChanged 광고 재생! IsAdTimerOK 걸렸다.");
  } else {
    if (!IsAdFrequencyOK()) return;
    ShowInterstitialProperly();
    engine::Debug::LogWarning("WhenSceneChanged 광고 재생! TimerOrFrequencyMode, IsAdFrequencyOK 걸렸다.");
  }
}

void AdManager::ShowInterstitialProperly() {
  if (!IsAdFirstShowLevelOK()) return;
  // Reset before the SDK decides whether it has an ad: with none, the next chance comes a
  // full interval later.
  adTimer = 0;
  sdk_->ShowInterstitial(kPlacement);
}

void AdManager::ShowRewardedVideo(RVTypeName rewardedParamName) {
  // The pause and recentRewardedVideoParam are set before the SDK is called, so an ending reported
  // from within ShowRewarded still finds the right reward and is able to lift the pause.
  SetPause(true);
  SendEvent("RewardVideoTry" + std::string(ToString(rewardedParamName)));
  recentRewardedVideoParam = rewardedParamName;
  sdk_->ShowRewarded(kPlacement);
}

// The SDK's success callback carries no reward, so recentRewardedVideoParam, set when the video
// was asked for, selects what is paid.
void AdManager::OnVideoSuccessEvent() {
  SetPause(false);
  SendEvent("RewardVideoSucceed" + std::string(ToString(recentRewardedVideoParam)));
  // Sets how soon the timer rule can hold again. With an interval of 20, a value of 0 means 20
  // more ticks, 15 means 5, and -10 means 30.
  adTimer = RV_RESET_INT_QUEUE;
  switch (recentRewardedVideoParam) {
    case RVTypeName::BoosterRv_MugungwhaSpeed:
    case RVTypeName::BoosterRv_HotNeedle:
    case RVTypeName::BoosterRv_SeeTheMarbles:
    case RVTypeName::BoosterRv_GlassBridgeHint:
    case RVTypeName::BoosterRv_TugPullingPower:
    case RVTypeName::BoosterRv_SquidBattlePower:
    case RVTypeName::BoosterRv_KillAndRunHint:
    case RVTypeName::BoosterRv_SecretWalking: {
      UIManager* ui = UIManager::Instance();
      // Without the UI or its booster panel no booster is granted, but the event below is still
      // sent.
      if (ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->WhenSuccessBoosterRV(recentRewardedVideoParam);
      SendEvent_BoostRV(DataManager::StageIndex_LOCAL(), recentRewardedVideoParam);
      break;
    }
    case RVTypeName::SkipRv_Level: {
      if (GameManager* manager = GameManager::Instance()) manager->MakeScene(SceneName::LevelClearAfter);
      SendEvent_SkipRV(DataManager::StageIndex_LOCAL());
      break;
    }
    case RVTypeName::None:
      break;
  }
}

void AdManager::OnVideoFailEvent() { SetPause(false); }

void AdManager::OnVideoCanceledEvent() { SetPause(false); }

// A full-screen ad brings its own sound: the game's holds its place until the ad is gone.
void AdManager::SetPause(bool b) {
  // Lifting the pause sets the time scale to 1, not to the value it had before the pause.
  engine::Time::SetTimeScale(b ? 0.0f : 1.0f);
  engine::AudioListener::SetPause(b);
}

void AdManager::SendEvent(const std::string& name) { sdk_->SendEvent(name); }

void AdManager::SendEvent_LevelStart(StageName stageName, int attempt) {
  sdk_->SendEvent("level_start", AnalyticsParameters{
                                     {"level_id", std::string(ToString(stageName))},
                                     {"attempt", std::to_string(attempt)},
                                 });
}

// The keys with empty strings are sent as well, so the event has the same set of keys for a win
// and a loss. ads_watched_to_continue is passed as a bool, the rest as text.
void AdManager::SendEvent_LevelEnd(StageName stageName, int attempt, bool isWinClear, bool playerWatchedRVtoSkip) {
  sdk_->SendEvent("level_end", AnalyticsParameters{
                                   {"result", std::string(isWinClear ? "win" : "lost")},
                                   {"attempt", std::to_string(attempt)},
                                   {"new_highscore", std::string()},
                                   {"level_id", std::string(ToString(stageName))},
                                   {"ads_watched_to_continue", playerWatchedRVtoSkip},
                                   {"result_range", std::string()},
                                   {"distance", std::string()},
                               });
}

void AdManager::SendEvent_TutorialCompleted(StageName stageName) {
  const AnalyticsParameters step{{"step", std::string(ToString(stageName))}};
  sdk_->SendEvent("tutorial_started", step);
  sdk_->SendEvent("tutorial_completed", step);
}

// Level 3 gives "level_3_start"; the number is part of the event name, not a parameter.
void AdManager::SendEvent_Level_N_Start(int level) { sdk_->SendEvent("level_" + std::to_string(level) + "_start"); }

void AdManager::SendEvent_Level_N_End(int level) { sdk_->SendEvent("level_" + std::to_string(level) + "_end"); }

// Uses the same event name, "level_end", as SendEvent_LevelEnd; the upgrade_name key tells the two
// apart.
void AdManager::SendEvent_SkipRV(int max_level_id) {
  sdk_->SendEvent("level_end", AnalyticsParameters{
                                   {"max_level_id", std::to_string(max_level_id)},
                                   {"upgrade_name", std::string("SkipRv_Level")},
                               });
}

// Has the keys of SendEvent_SkipRV plus a currency and a cost. The cost is a 32-bit integer, while
// the level index goes as text.
void AdManager::SendEvent_BoostRV(int max_level_id, RVTypeName rVTypeName) {
  sdk_->SendEvent("level_end", AnalyticsParameters{
                                   {"max_level_id", std::to_string(max_level_id)},
                                   {"upgrade_name", std::string(ToString(rVTypeName))},
                                   {"upgrade_currency", std::string("watchedAdVideo")},
                                   {"upgrade_cost", std::int32_t{1}},
                               });
}

}  // namespace marudo
