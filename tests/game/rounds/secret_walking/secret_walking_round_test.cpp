// The secret walking round played through the shipped scene with a fixed seed: the noticed
// rule and its reset, the booster, the kicks and the fail, the clear at the end line, the
// speed reading, and touches over the UI.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/contestants/human.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/common/soccer_ball.h"
#include "tests/game/rounds/secret_walking/secret_walking_game.h"

namespace secretwalkingtest {
namespace {

using marudo::SceneName;
using marudo::SecretWalkingRound;
using marudo::StepName_SecretWalking;

class SecretWalkingRoundTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.StartWalk()); }

  SecretWalkingRound& round() { return *game.SecretWalking(); }
  // Holds until the walk first counts as fast enough to be noticed.
  void HoldUntilFast() {
    game.Press();
    ASSERT_TRUE(game.RunUntil([&] { return round().nowDetectionTime > 0.0f; }, 600));
  }
  std::string SpeedText() { return round().ManualPanel()->speedTxt->text; }

  SecretWalkingGame game;
};

TEST_F(SecretWalkingRoundTest, FastWalkingIsNoticedOnlyAfterMoreThanTwoSecondsInARow) {
  HoldUntilFast();
  EXPECT_GE(round().nowWalkingSpeed, SecretWalkingRound::kDetectionSpeed);
  EXPECT_EQ(round().ManualPanel()->speedTxt->color, engine::Color::red);
  game.world().Frames(117);  // 118 fast frames: 1.97 s
  EXPECT_TRUE(game.Walking());
  EXPECT_LT(round().nowDetectionTime, SecretWalkingRound::kDetectionSeconds);

  EXPECT_TRUE(game.RunUntil([&] { return round().nowStepName == StepName_SecretWalking::BeforeFail; }, 5));
  EXPECT_GT(round().nowDetectionTime, SecretWalkingRound::kDetectionSeconds);
  EXPECT_TRUE(game.world().log().Contains(engine::LogType::Log, "Fail"));
}

TEST_F(SecretWalkingRoundTest, DroppingUnderTheDetectionSpeedForOneFrameStartsTheCountAgain) {
  HoldUntilFast();
  // 1 s noticed, then about 0.5 s more while the speed falls back under the detection speed.
  game.world().Frames(60);
  game.Release();
  ASSERT_TRUE(game.RunUntil([&] { return round().nowWalkingSpeed < SecretWalkingRound::kDetectionSpeed; }, 120));
  EXPECT_EQ(round().nowDetectionTime, 0.0f);
  EXPECT_EQ(round().ManualPanel()->speedTxt->color, engine::Color::white);

  // Another 1.9 s of fast walking is not enough after the reset.
  HoldUntilFast();
  game.world().Frames(112);
  EXPECT_TRUE(game.Walking());
}

TEST_F(SecretWalkingRoundTest, WithTheBoosterThePlayerIsNeverNoticedAndWalksFasterToTheClear) {
  // What the ad manager does with a successful booster video.
  game.Booster().WhenSuccessBoosterRV(marudo::RVTypeName::BoosterRv_SecretWalking);
  game.Press();
  ASSERT_TRUE(game.RunUntil([&] { return round().nowWalkingSpeed >= 1.0f; }, 600));
  const float before = game.PlayerZ();
  game.world().Frame();
  EXPECT_NEAR(game.PlayerZ() - before, SecretWalkingRound::kBoostedWalkSpeed / 60.0f, 1e-3f);
  EXPECT_EQ(SpeedText(), "130");
  ASSERT_TRUE(game.Player().boosterEffect);
  EXPECT_TRUE(game.Player().boosterEffect->activeSelf());

  float mostNoticed = 0.0f;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        if (game.SecretWalking() != nullptr) mostNoticed = std::max(mostNoticed, round().nowDetectionTime);
        return game.InScene(SceneName::LevelClear);
      },
      60 * 30));
  EXPECT_EQ(mostNoticed, 0.0f);
}

TEST_F(SecretWalkingRoundTest, NoticedPlayerIsKnockedOverByTheDevilsBallsAndTheRoundFails) {
  HoldUntilFast();
  ASSERT_TRUE(game.RunUntil([&] { return round().nowStepName == StepName_SecretWalking::BeforeFail; }, 200));
  game.Release();

  marudo::Human& body = *game.Player().human();
  float closest = 1e9f;
  int ballsSeen = 0;
  engine::Transform& env = *game.stages().notImprotantEnv;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        const auto balls = env.GetComponentsInChildren<marudo::SoccerBall>();
        ballsSeen = std::max(ballsSeen, static_cast<int>(balls.size()));
        for (const marudo::SoccerBall* ball : balls) {
          closest = std::min(closest, engine::Vector3::Distance(ball->transform().position(), body.center()));
        }
        return game.InScene(SceneName::Fail);
      },
      60 * 10));
  EXPECT_EQ(ballsSeen, static_cast<int>(round().enemies.size()));
  // Within the ball's size of the body centre: the last lerp lands on it, and the falling body
  // moves on by a frame's physics before the test looks.
  EXPECT_LT(closest, 0.3f);
  // Rag-doll: the head's body simulates.
  const auto* head = body.GetComponentInChildren<engine::SphereCollider>(true)->GetComponent<engine::Rigidbody>();
  ASSERT_NE(head, nullptr);
  EXPECT_FALSE(head->isKinematic());
  // The balls are gone once they arrived.
  EXPECT_TRUE(env.GetComponentsInChildren<marudo::SoccerBall>().empty());
}

TEST_F(SecretWalkingRoundTest, CrossingTheEndLineClears) {
  const float endZ = round().endLineTr->position().z;
  engine::Transform& player = game.Player().transform();
  player.SetPosition({player.position().x, player.position().y, endZ - 0.3f});
  game.Press();
  ASSERT_TRUE(game.RunUntil([&] { return round().nowStepName == StepName_SecretWalking::BeforeClear; }, 600));
  EXPECT_GT(game.PlayerZ(), endZ);
  EXPECT_TRUE(game.world().log().Contains(engine::LogType::Log, "Clear"));
  EXPECT_TRUE(game.Settle(SceneName::LevelClear));
}

TEST_F(SecretWalkingRoundTest, SpeedReadingFollowsTheWalkingSpeedOnZeroToOneHundredThirty) {
  EXPECT_EQ(SpeedText(), "0");
  game.Press();
  game.world().Frames(60);
  const int expected = static_cast<int>(100.0f * round().nowWalkingSpeed * 1.3f + 1e-3f);
  EXPECT_EQ(SpeedText(), std::to_string(expected));
  EXPECT_GT(expected, 40);
  EXPECT_NEAR(round().ManualPanel()->speedGaugeBar->targetPerone, round().nowWalkingSpeed, 1e-6f);
}

// Where the finger is held: on the play field it walks; on the booster offer it does not.
struct HoldCase {
  const char* name;
  bool overBooster;
  bool walks;
};

class HoldPlace : public SecretWalkingRoundTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldPlace, OnlyAHoldOverNoUiElementWalks) {
  const HoldCase& c = GetParam();
  const float start = game.PlayerZ();
  game.world().script().Press(c.overBooster ? gametest::GameTestWorld::CenterOf(game.Booster()) : gametest::GameTestWorld::kFreeSpot);
  game.world().Frames(60);
  EXPECT_EQ(round().nowWalkingSpeed > 0.0f, c.walks);
  EXPECT_EQ(game.PlayerZ() > start, c.walks);
}

INSTANTIATE_TEST_SUITE_P(Table, HoldPlace,
                         ::testing::Values(HoldCase{"OnTheField", false, true}, HoldCase{"OnTheBoosterOffer", true, false}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace secretwalkingtest
