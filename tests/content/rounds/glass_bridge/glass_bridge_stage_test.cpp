// The glass-bridge stage as its content builds it: registered, with its templates on the stage
// manager, a camera for every step, a panel plan for every step and a sound bridge.
#include <gtest/gtest.h>

#include "content/stage_catalog.h"
#include "game/common/enum_table.h"
#include "game/flow/scene_plan.h"
#include "tests/game/rounds/glass_bridge/glass_bridge_game.h"

namespace glassbridgetest {
namespace {

using marudo::SceneName;
using marudo::StageName;
using marudo::StepName_GlassBridge;

TEST(GlassBridgeStage, IsRegisteredWithItsTemplatesACameraAndAPanelPlanForEveryStep) {
  EXPECT_TRUE(content::StageCatalog::Contains(StageName::GlassBridge));
  GlassBridgeGame game;
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  EXPECT_TRUE(game.stages().footHoldTemplate);
  EXPECT_TRUE(game.stages().footHoldBreakTemplate);
  const marudo::StagePlan* plan = game.stages().GetStagePlan(StageName::GlassBridge);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->stageUniqueStr, content::kGlassBridgeUniqueStr);
  EXPECT_EQ(plan->relatedSceneName, SceneName::InGame_GlassBridge);

  const marudo::ScenePlan* inGame = game.game().GetScenePlan(SceneName::InGame_GlassBridge);
  ASSERT_NE(inGame, nullptr);
  EXPECT_EQ(static_cast<int>(inGame->cameraPlans.size()), marudo::EnumValueCount<StepName_GlassBridge>());
  const marudo::ManualPanel_GlassBridge* panel = game.Round()->ManualPanel();
  ASSERT_NE(panel, nullptr);
  for (StepName_GlassBridge step : marudo::EnumValues<StepName_GlassBridge>()) {
    EXPECT_NE(panel->GetUIPlan(step), nullptr) << marudo::ToString(step);
  }
  EXPECT_TRUE(game.Round()->StageDataFaults().empty());
  EXPECT_EQ(game.RankCount(), content::kGlassBridgeRankCount);
}

}  // namespace
}  // namespace glassbridgetest
