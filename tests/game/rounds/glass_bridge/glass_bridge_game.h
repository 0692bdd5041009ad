#pragma once
// The shipped main scene with the glass-bridge stage alone, in the deterministic game test
// world (1/60 s frames, scripted input, physics, recorded ads), with a chosen seed for the
// game's generator, plus the reads and taps the round tests make.
#include <vector>

#include "content/main_scene.h"
#include "content/rounds/glass_bridge/glass_bridge_stage.h"
#include "engine/core/random.h"
#include "game/rounds/glass_bridge/glass_bridge_round.h"
#include "game/rounds/glass_bridge/glass_bridge_strategy.h"
#include "tests/game/support/game_test_world.h"

namespace glassbridgetest {

inline gametest::GameTestOptions GlassBridgeOnly() {
  gametest::GameTestOptions options;
  options.build = [](engine::Scene& scene) {
    content::MainSceneOptions stages;
    stages.stages = {{marudo::StageName::GlassBridge, &content::BuildGlassBridgeStage}};
    return content::BuildMainScene(scene, stages);
  };
  return options;
}

class GlassBridgeGame : public gametest::GameTestWorld {
 public:
  // The stage is assembled on the first frames, after the seed is set here.
  explicit GlassBridgeGame(int seed = 1) : gametest::GameTestWorld(GlassBridgeOnly()) { engine::Random::InitState(seed); }

  marudo::GlassBridgeRound* Round() const {
    return stages().GetRound<marudo::GlassBridgeRound>(marudo::StageName::GlassBridge);
  }
  marudo::FootHoldRank& Rank(int i) const { return *Round()->footHoldRankParent->footHoldRanks[static_cast<std::size_t>(i)]; }
  int RankCount() const { return static_cast<int>(Round()->footHoldRankParent->footHoldRanks.size()); }
  std::vector<int> StrongIndexes() const {
    std::vector<int> indexes;
    for (int i = 0; i < RankCount(); ++i) indexes.push_back(Rank(i).strongFootHoldIndex);
    return indexes;
  }
  bool Waiting() const { return Round()->nowStepName == marudo::StepName_GlassBridge::AwaitSelectFootHold; }

  // From launch to the first rank waiting for a tap, with the camera settled on it.
  bool StartPlay() {
    if (!Settle(marudo::SceneName::TapToStart)) return false;
    Tap(kFreeSpot);
    if (!RunUntil([&] { return InScene(marudo::SceneName::InGame_GlassBridge) && Waiting(); })) return false;
    world().Seconds(1.5);
    return true;
  }
  // A tap on the pane as the screen shows it now.
  void TapPane(const marudo::FootHold& footHold) {
    const std::vector<engine::Vector2> points = marudo::GlassBridgeStrategy::ScreenPointsOf(footHold);
    if (!points.empty()) Tap(points.front());
  }
  // Taps the pane, then runs to the next rank's wait (camera settled) or to the ending.
  void Choose(const marudo::FootHold& footHold) {
    const int cleared = ClearedRanks();
    TapPane(footHold);
    RunUntil([&] { return ClearedRanks() > cleared; }, 600);
    RunUntil([&] { return Waiting() || InScene(marudo::SceneName::LevelClear) || InScene(marudo::SceneName::Fail); }, 60 * 20);
    world().Seconds(1.0);
  }
  int ClearedRanks() const {
    int cleared = 0;
    for (int i = 0; i < RankCount(); ++i) cleared += Rank(i).isCleared ? 1 : 0;
    return cleared;
  }
};

}  // namespace glassbridgetest
