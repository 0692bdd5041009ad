#pragma once
// The build mode used when the game is filmed for user-acquisition creatives; a real build
// always runs in RealBuildMode.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "game/ads/camera_tr_change_plan.h"
#include "game/ads/ua_mode.h"
#include "game/common/scene_singleton.h"

namespace marudo {

class UAManager : public engine::MonoBehaviour, public SceneSingleton<UAManager> {
 public:
  UAMode uaMode = UAMode::RealBuildMode;
  std::vector<CameraTrChangePlan> cameraTrChangePlans;

  bool IsCTRMode() const { return uaMode == UAMode::CTRMode; }

 protected:
  void Start() override { uaMode = UAMode::RealBuildMode; }
};

}  // namespace marudo
