// The secret walking round's set-up on its own: the player on the start line, one devil per
// anchor (the first horned), and the designer data faults, each logged once naming its field.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/rounds/secret_walking/secret_walking_round.h"
#include "tests/game/rounds/secret_walking/secret_walking_game.h"
#include "tests/support/test_world.h"

namespace secretwalkingtest {
namespace {

// Tests the round's set-up in two ways. The first test runs the game to the start screen and reads
// the public references of the round it finds there. The table of faults instead builds a bare
// round in an empty test world, leaves out or misplaces one anchor per case, calls InitializeRound
// by hand and counts the matching error in the world's log. The anchors are assigned before that
// call, because the log is read straight after it.
TEST(SecretWalkingSetUp, PutsThePlayerOnTheStartLineAndOneDevilOnEachAnchor) {
  SecretWalkingGame game;
  ASSERT_TRUE(game.Settle(marudo::SceneName::TapToStart));
  const marudo::SecretWalkingRound& round = *game.SecretWalking();
  ASSERT_TRUE(round.nowPlayer);
  EXPECT_EQ(round.nowPlayer->nowParticipantType, marudo::ParticipantType::Player);
  EXPECT_LT(engine::Vector3::Distance(round.nowPlayer->transform().position(), round.startLineTr->position()), 1e-4f);
  // This has to stop the test on a mismatch, because the loop below indexes the anchors with the
  // devils' index.
  ASSERT_EQ(round.enemies.size(), round.enemySpawnTrs.size());
  for (std::size_t i = 0; i < round.enemies.size(); ++i) {
    ASSERT_TRUE(round.enemies[i]);
    EXPECT_EQ(round.enemies[i]->transform().parent(), round.enemySpawnTrs[i].get()) << i;
  }
  EXPECT_EQ(round.ManualPanel()->speedTxt->text, "0");
}

// Each fault on an otherwise sound round data set.
struct FaultCase {
  const char* name;
  bool devilAnchors;
  bool startLine;
  bool endLine;
  // Read only when endLine is true, so the 10 in the NoEndLine case has no effect.
  float endZ;
  const char* error;
};

class SetUpFaults : public ::testing::TestWithParam<FaultCase> {
 protected:
  // GoogleTest builds a new fixture for each case, so the log counted holds that case's messages
  // alone.
  testsupport::TestWorld world;
};

TEST_P(SetUpFaults, AreLoggedOnceNamingTheField) {
  const FaultCase& c = GetParam();
  engine::Scene& scene = world.scene();
  auto& round = scene.CreateObject("Stage_SecretWalking").AddComponent<marudo::SecretWalkingRound>();
  if (c.devilAnchors) round.enemySpawnTrs.emplace_back(&scene.CreateObject("DevilSpawn", &round.transform()).transform());
  if (c.startLine) round.startLineTr = scene.CreateObject("StartLine", &round.transform()).transform();
  if (c.endLine) {
    round.endLineTr = scene.CreateObject("EndLine", &round.transform()).transform();
    // The start line keeps the position it was created at, so endZ alone decides the order of the
    // two: 10 puts the end line ahead, -5 behind.
    round.endLineTr->SetLocalPosition({0.0f, 0.0f, c.endZ});
  }
  round.InitializeRound();
  // Exactly one: a fault that goes unlogged and a fault logged twice both fail.
  EXPECT_EQ(world.log().Count(engine::LogType::Error, c.error), 1) << c.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetUpFaults,
    ::testing::Values(
        FaultCase{"NoDevilAnchors", false, true, true, 10.0f,
                  "SecretWalkingRound: enemySpawnTrs is empty; give the stage at least one devil anchor"},
        FaultCase{"NoStartLine", true, false, true, 10.0f, "SecretWalkingRound: startLineTr is missing; set the start line anchor"},
        FaultCase{"NoEndLine", true, true, false, 10.0f, "SecretWalkingRound: endLineTr is missing; set the end line anchor"},
        FaultCase{"EndLineBehindTheStart", true, true, true, -5.0f,
                  "SecretWalkingRound: endLineTr must lie ahead of startLineTr along +z; move the end line"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace secretwalkingtest
