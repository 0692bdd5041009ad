#pragma once
// The shipped main scene with the squid battle stage alone, in the deterministic game test
// world (1/60 s frames, scripted input, physics, recorded ads), plus the reads and moves the
// round tests make: the round's public state, and taps that stop the gauge.
#include <cmath>
#include <functional>
#include <vector>

#include "content/main_scene.h"
#include "content/rounds/squid_battle/squid_battle_stage.h"
#include "engine/core/time.h"
#include "game/rounds/squid_battle/squid_battle_round.h"
#include "game/ui/panel_booster_rv.h"
#include "tests/game/support/game_test_world.h"

namespace squidbattletest {

inline gametest::GameTestOptions SquidBattleOnly() {
  gametest::GameTestOptions options;
  options.build = [](engine::Scene& scene) {
    content::MainSceneOptions stages;
    stages.stages = {{marudo::StageName::SquidBattle, &content::BuildSquidBattleStage}};
    return content::BuildMainScene(scene, stages);
  };
  return options;
}

class SquidBattleGame : public gametest::GameTestWorld {
 public:
  SquidBattleGame() : gametest::GameTestWorld(SquidBattleOnly()) {}

  marudo::SquidBattleRound* Battle() const {
    return stages().GetRound<marudo::SquidBattleRound>(marudo::StageName::SquidBattle);
  }
  marudo::ManualPanel_SquidBattle& Panel() const { return *Battle()->ManualPanel(); }
  marudo::StepName_SquidBattle Step() const { return Battle()->nowStepName; }
  bool Swinging() const { return Battle() != nullptr && Step() == marudo::StepName_SquidBattle::WaitStopGuage; }

  // From launch to the assembled stage waiting for the first touch.
  bool ReadyToStart() { return Settle(marudo::SceneName::TapToStart); }
  // From launch to the first frame of the first swing.
  bool StartBattle() {
    if (!ReadyToStart()) return false;
    Tap(kFreeSpot);
    return RunUntilSwinging();
  }
  bool RunUntilSwinging(int maxFrames = 600) { return RunUntil([&] { return Swinging(); }, maxFrames); }
  // Frames until the player's blow has landed (the devil's hit points have dropped).
  bool RunUntilRivalHit(float before, int maxFrames = 240) {
    return RunUntil([&] { return Battle()->rivalHp < before; }, maxFrames);
  }

  // The gauge's values over `frames` frames of the swing, one per frame.
  std::vector<float> Watch(int frames) {
    std::vector<float> values;
    for (int i = 0; i < frames; ++i) {
      world().Frame();
      values.push_back(Battle()->stopSinePerone);
    }
    return values;
  }
  // The swing's speed in radians per second, from two values on the first stroke.
  static float SpeedBetween(float earlier, float later) {
    return (std::acos(1.0f - 2.0f * later) - std::acos(1.0f - 2.0f * earlier)) * 60.0f;
  }

  // Stops the gauge with a touch over no UI element; answers the value it stopped at.
  float StopTheGauge() {
    Tap(kFreeSpot);
    return Battle()->stopSinePerone;
  }
  void BuyTheBooster() {
    scene().uiManager->panel_boosterRV->WhenSuccessBoosterRV(marudo::RVTypeName::BoosterRv_SquidBattlePower);
  }
  // Frames until the round is decided on screen; answers the outcome scene, Initialize when
  // none came.
  marudo::SceneName RunToOutcome(int maxFrames = 60 * 30) {
    RunUntil([&] { return InScene(marudo::SceneName::LevelClear) || InScene(marudo::SceneName::Fail); }, maxFrames);
    return InScene(marudo::SceneName::LevelClear) ? marudo::SceneName::LevelClear
           : InScene(marudo::SceneName::Fail)     ? marudo::SceneName::Fail
                                                  : marudo::SceneName::Initialize;
  }
};

}  // namespace squidbattletest
