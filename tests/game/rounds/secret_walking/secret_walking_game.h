#pragma once
// The shipped main scene with the secret walking stage alone, in the deterministic game test
// world (1/60 s frames, scripted input, physics, recorded ads), plus the reads the round tests
// make of the round's public state.
#include "content/main_scene.h"
#include "content/rounds/secret_walking/secret_walking_stage.h"
#include "game/rounds/secret_walking/secret_walking_round.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/game_test_world.h"

namespace secretwalkingtest {

inline gametest::GameTestOptions SecretWalkingOnly() {
  gametest::GameTestOptions options;
  options.build = [](engine::Scene& scene) {
    content::MainSceneOptions stages;
    stages.stages = {{marudo::StageName::SecretWalking, &content::BuildSecretWalkingStage}};
    return content::BuildMainScene(scene, stages);
  };
  return options;
}

class SecretWalkingGame : public gametest::GameTestWorld {
 public:
  SecretWalkingGame() : gametest::GameTestWorld(SecretWalkingOnly()) {}

  marudo::SecretWalkingRound* SecretWalking() const {
    return stages().GetRound<marudo::SecretWalkingRound>(marudo::StageName::SecretWalking);
  }
  marudo::Participant& Player() const { return *SecretWalking()->nowPlayer; }
  float PlayerZ() const { return Player().transform().position().z; }
  bool Walking() const { return InScene(marudo::SceneName::InGame_SecretWalking) && SecretWalking()->nowStepName == marudo::StepName_SecretWalking::Walking; }
  marudo::Panel_BoosterRV& Booster() const { return *scene().uiManager->panel_boosterRV; }

  // From launch to the first frame of the walk, the finger lifted.
  bool StartWalk() {
    if (!Settle(marudo::SceneName::TapToStart)) return false;
    Tap(kFreeSpot);
    return RunUntil([&] { return SecretWalking() != nullptr && Walking(); });
  }
  void Press() { world().script().Press(kFreeSpot); }
  void Release() { world().script().Release(); }
};

}  // namespace secretwalkingtest
