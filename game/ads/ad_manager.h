#pragma once
// The game's own ad component between the game and the SDK facade: when the SDK starts and
// the banner is asked for, when an interstitial may play (only in the two after-scenes,
// under a timer rule and a frequency rule tuned remotely), how a rewarded video runs (the
// game is paused meanwhile) and what it pays, and the game's analytics events. Nothing here
// is persisted: every launch starts from the values below.
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/ads/ad_mode.h"
#include "game/ads/ad_sdk_calls.h"
#include "game/common/ad_pacing.h"
#include "game/common/rv_type_name.h"
#include "game/common/scene_singleton.h"
#include "game/common/stage_name.h"

namespace marudo {

class AdManager : public AdPacing, public SceneSingleton<AdManager> {
 public:
  using SceneSingleton<AdManager>::Instance;
  using SceneSingleton<AdManager>::SingletonMissingMessage;

  AdManager();

  bool isAdManagerStarted = false;
  RVTypeName recentRewardedVideoParam = RVTypeName::None;
  int INTERSTITIAL_AD_TIME_INTERVAL = 20;  // clock ticks (seconds of game time)
  int INTERSTITIAL_AD_FREQUENCY_INTERVAL = 1;  // 0 switches the frequency rule off
  std::string INTERSTITIAL_AD_INTERVAL_DEPENDENCY = "OR";
  int INTERSTITIAL_FIRST_SHOW_AT_PLACEMENT = 1;  // lowest stage index that may see one
  int RV_RESET_INT_QUEUE = 0;  // the clock's value after a rewarded video watched to the end
  int adFrequencyStack = 0;  // scene changes since start
  int adTimer = 0;  // ticks since the last interstitial
  AdMode nowAdMode = AdMode::TimerOrFrequencyMode;

  bool IsAdScene() const;
  bool IsAdFirstShowLevelOK() const;
  bool IsAdFrequencyOK() const;
  bool IsAdTimerOK() const;

  void InitializeAdManager() override;
  void PlayInterstitalWhenSceneChanged() override;
  void ShowRewardedVideo(RVTypeName rewardedParamName) override;
  void OnVideoSuccessEvent();
  void OnVideoFailEvent();
  void OnVideoCanceledEvent();

  void SendEvent(const std::string& name);
  void SendEvent_LevelStart(StageName stageName, int attempt) override;
  void SendEvent_LevelEnd(StageName stageName, int attempt, bool isWinClear, bool playerWatchedRVtoSkip) override;
  void SendEvent_TutorialCompleted(StageName stageName) override;
  void SendEvent_Level_N_Start(int level) override;
  void SendEvent_Level_N_End(int level) override;
  void SendEvent_SkipRV(int max_level_id);
  void SendEvent_BoostRV(int max_level_id, RVTypeName rVTypeName);

  void SetPause(bool b);
  void RegisterFirebaseConfigs();
  void ShowInterstitialProperly();

  // Replaces the facade calls (null restores the direct ones).
  void SetSdkCalls(std::shared_ptr<AdSdkCalls> calls);
  AdSdkCalls& sdkCalls() const { return *sdk_; }

 protected:
  // Hands the rewarded endings of the SDK to this component, and holds the game's sound
  // while an interstitial is up.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine AdClockRoutine();

  engine::Subscription interstitialShown_;
  engine::Subscription interstitialClosed_;
  engine::Subscription interstitialFailed_;

  std::shared_ptr<AdSdkCalls> sdk_;
};

}  // namespace marudo
