#pragma once
// The shipped main scene with the tug-of-war stage alone, in the deterministic game test
// world (1/60 s frames, scripted input, physics, recorded ads), plus the reads the round tests
// make of the round's public state.
#include "content/main_scene.h"
#include "content/rounds/tug_of_war/tug_of_war_stage.h"
#include "game/rounds/tug_of_war/tug_of_war_round.h"
#include "tests/game/support/game_test_world.h"

namespace tugofwartest {

inline gametest::GameTestOptions TugOfWarOnly() {
  gametest::GameTestOptions options;
  options.build = [](engine::Scene& scene) {
    content::MainSceneOptions stages;
    stages.stages = {{marudo::StageName::TugOfWar, &content::BuildTugOfWarStage}};
    return content::BuildMainScene(scene, stages);
  };
  return options;
}

class TugOfWarGame : public gametest::GameTestWorld {
 public:
  TugOfWarGame() : gametest::GameTestWorld(TugOfWarOnly()) {}

  marudo::TugOfWarRound* TugOfWarRound() const {
    return stages().GetRound<marudo::TugOfWarRound>(marudo::StageName::TugOfWar);
  }
  float CentreZ() const { return TugOfWarRound()->teamCenterTr->position().z; }

  // From launch to the first frame of the round's routine (the countdown's hint).
  bool StartRound() {
    if (!Settle(marudo::SceneName::TapToStart)) return false;
    Tap(kFreeSpot);
    return RunUntil([&] { return InScene(marudo::SceneName::InGame_TugOfWar); });
  }
  // From launch to the first frame of the pull loop, the countdown over.
  bool StartPulling() {
    return StartRound() && RunUntil([&] { return TugOfWarRound()->IsPulling(); }, 600);
  }
  // Frames until the rope steps (its target changes); answers whether it did.
  bool RunUntilStep() {
    const float before = TugOfWarRound()->teamCenterTargetPosZ;
    return RunUntil([&] { return TugOfWarRound()->teamCenterTargetPosZ != before; }, 60);
  }
  // Centre and target both at z, so the next frame's end test reads exactly z.
  void PutCentreAt(float z) {
    TugOfWarRound()->teamCenterTargetPosZ = z;
    TugOfWarRound()->teamCenterTr->SetPosition({0.0f, marudo::TugOfWarRound::kCentreHeight, z});
  }
  marudo::SceneName RunToOutcome() {
    RunUntil([&] { return InScene(marudo::SceneName::LevelClear) || InScene(marudo::SceneName::Fail); }, 60 * 30);
    return InScene(marudo::SceneName::LevelClear) ? marudo::SceneName::LevelClear
           : InScene(marudo::SceneName::Fail)     ? marudo::SceneName::Fail
                                                  : marudo::SceneName::Initialize;
  }
  void BuyBooster() {
    scene().uiManager->panel_boosterRV->WhenSuccessBoosterRV(marudo::RVTypeName::BoosterRv_TugPullingPower);
  }
};

}  // namespace tugofwartest
