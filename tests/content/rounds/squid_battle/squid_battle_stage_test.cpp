// The squid battle stage as its content builds it: registered for the game, started on the
// release, a camera per step, the panel's objects per step, and a template whose props and
// fighters are there to be seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/rounds/squid_battle/squid_battle_stage.h"
#include "content/stage_catalog.h"
#include "engine/render/mesh_filter.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_plan.h"
#include "tests/game/rounds/squid_battle/squid_battle_game.h"

namespace squidbattletest {
namespace {

using marudo::StepName_SquidBattle;

TEST(SquidBattleStage, IsRegisteredForTheGame) { EXPECT_TRUE(content::StageCatalog::Contains(marudo::StageName::SquidBattle)); }

TEST(SquidBattleStage, ItsPlanStartsTheDuelOnTheReleaseWithACameraForEveryStep) {
  SquidBattleGame game;
  const marudo::StagePlan& plan = *game.stages().GetStagePlan(marudo::StageName::SquidBattle);
  EXPECT_EQ(plan.relatedSceneName, marudo::SceneName::InGame_SquidBattle);
  EXPECT_EQ(plan.stageUniqueStr, "Stage_SquidBattle");
  // The press that starts the round must not also stop the first swing.
  EXPECT_FALSE(plan.startByMouseButtonDown);
  EXPECT_EQ(game.game().GetScenePlan(marudo::SceneName::InGame_SquidBattle)->cameraPlans.size(), 4u);
  for (marudo::SceneName scene : {marudo::SceneName::TapToStart, marudo::SceneName::LevelClear, marudo::SceneName::Fail}) {
    EXPECT_GT(game.game().GetScenePlan(scene)->cameraPlans.size(), static_cast<std::size_t>(plan.cameraIndexToUse));
  }
}

TEST(SquidBattleStage, ThePanelShowsTheHitPointsInEveryStepAndThePowerGaugeOnlyInTheDuel) {
  SquidBattleGame game;
  ASSERT_TRUE(game.ReadyToStart());
  marudo::ManualPanel_SquidBattle& panel = game.Panel();
  const engine::GameObject* hp = &panel.playerHpGuageBar->transform().parent()->gameObject();
  const engine::GameObject* power = &panel.powerGuageBar->transform().parent()->gameObject();
  const auto shows = [&](StepName_SquidBattle step, const engine::GameObject* object) {
    const auto& objects = panel.GetUIPlan(step)->sceneObjects;
    return std::any_of(objects.begin(), objects.end(), [&](const auto& shown) { return shown.get() == object; });
  };
  for (StepName_SquidBattle step : marudo::EnumValues<StepName_SquidBattle>()) {
    ASSERT_NE(panel.GetUIPlan(step), nullptr) << ToString(step);
    EXPECT_TRUE(shows(step, hp)) << ToString(step);
    const bool duel = step == StepName_SquidBattle::Battle || step == StepName_SquidBattle::WaitStopGuage;
    EXPECT_EQ(shows(step, power), duel) << ToString(step);
  }
  // Hidden until the round's first step.
  EXPECT_FALSE(hp->activeSelf());
  EXPECT_FALSE(power->activeSelf());
}

TEST(SquidBattleStage, TheTemplateHasItsFightersAndThePaintedCourt) {
  SquidBattleGame game;
  ASSERT_TRUE(game.ReadyToStart());
  const marudo::SquidBattleRound& round = *game.Battle();
  ASSERT_TRUE(round.player);
  ASSERT_TRUE(round.devil);
  // Facing each other across the court.
  EXPECT_LT(round.player->transform().position().x, round.devil->transform().position().x);
  EXPECT_GT(round.player->transform().forward().x, 0.9f);
  EXPECT_LT(round.devil->transform().forward().x, -0.9f);
  const engine::GameObject& root = round.gameObject();
  const engine::Transform* lines = root.transform().Find("CourtLines");
  ASSERT_NE(lines, nullptr);
  const auto* filter = lines->gameObject().GetComponent<engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  EXPECT_GT(filter->sharedMesh()->vertexCount(), 100);
}

}  // namespace
}  // namespace squidbattletest
