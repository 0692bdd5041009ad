// The game as its content assembles it: the stages the rounds registered, in the designer's
// play order, and a refusal naming the fault when none are registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_content.h"
#include "content/stage_catalog.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_test_world.h"
#include "tests/support/test_world.h"

namespace gametest {
namespace {

using marudo::SceneName;
using marudo::StageName;

TEST(GameContent, WithoutRegisteredStagesTheGameRefusesToBuildWithTheFlowsMessage) {
  const content::StageCatalog::Scope emptyCatalog;
  testsupport::TestWorld world({.frameSeconds = 1.0 / 60, .dataDirectory = true});
  try {
    content::BuildGame(world.scene());
    ADD_FAILURE() << "an empty stage list was accepted";
  } catch (const marudo::SceneDataError& error) {
    EXPECT_NE(std::string(error.what()).find("StageManager.stageNameList is empty"), std::string::npos) << error.what();
  }
}

TEST(GameContent, TheRegisteredStagesArePlayedInTheDesignersOrder) {
  const content::StageCatalog::Scope catalog;
  // Registered out of order; the play order puts the red-light stage first.
  content::StageCatalog::Register(
      StageName::Dalgona,
      TestStageContent({.stageName = StageName::Dalgona, .inGameScene = SceneName::InGame_Dalgona}).build);
  content::StageCatalog::Register(StageName::Mugungwha, TestStageContent({}).build);
  GameTestWorld game({.build = content::BuildGame});
  EXPECT_EQ(game.stages().stageNameList, (std::vector<StageName>{StageName::Mugungwha, StageName::Dalgona}));
  ASSERT_TRUE(game.PlayTo(true));
  game.Tap(*game.scene().screens.nextButton);
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  EXPECT_EQ(game.Round()->stageName, StageName::Dalgona);
}

}  // namespace
}  // namespace gametest
