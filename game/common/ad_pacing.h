#pragma once
// The game's ad component as the scene flow and the screens see it: start-up, the
// interstitial chance at every scene change, the rewarded video request and the level
// analytics events. AdManager (game/ads) plays this role, so the flow and the screens below
// it never include it. Found like every scene manager (the same object AdManager::Instance()
// finds, the same message when there is none).
#include "engine/core/mono_behaviour.h"
#include "game/common/rv_type_name.h"
#include "game/common/scene_singleton.h"
#include "game/common/stage_name.h"

namespace marudo {

class AdPacing : public engine::MonoBehaviour, public SceneSingleton<AdPacing> {
 public:
  // Starts the one-second ad clock once; later calls do nothing.
  virtual void InitializeAdManager() = 0;
  virtual void PlayInterstitalWhenSceneChanged() = 0;
  // Pauses the game until the video's one outcome comes back.
  virtual void ShowRewardedVideo(RVTypeName rewardedParamName) = 0;

  virtual void SendEvent_LevelStart(StageName stageName, int attempt) = 0;
  virtual void SendEvent_LevelEnd(StageName stageName, int attempt, bool isWinClear, bool playerWatchedRVtoSkip) = 0;
  virtual void SendEvent_TutorialCompleted(StageName stageName) = 0;
  virtual void SendEvent_Level_N_Start(int level) = 0;
  virtual void SendEvent_Level_N_End(int level) = 0;
};

}  // namespace marudo
