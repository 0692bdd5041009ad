// The tug-of-war round played through the shipped scene with a fixed seed: the countdown, tap
// power and its drain, the rope's steps with and without the booster, the end at ±7.8, the
// falling team, the centre's easing and the cameras.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/scripted_input_source.h"
#include "engine/physics/rigidbody.h"
#include "game/contestants/human.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/camera_plan.h"
#include "game/flow/scene_plan.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/progress_bar_set.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/game/rounds/tug_of_war/tug_of_war_game.h"

namespace tugofwartest {
namespace {

using marudo::SceneName;
using marudo::StepName_TugOfWar;
using marudo::TugOfWarRound;

// Length of one simulated frame in seconds. The drain expectation multiplies by it, so it has to
// match the frame step of the world the game runs in.
constexpr float kFrame = 1.0f / 60.0f;

class TugOfWarRoundTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests of this fixture can take for
  // granted that pulling has begun.
  void SetUp() override { ASSERT_TRUE(game.StartPulling()); }

  TugOfWarRound& round() { return *game.TugOfWarRound(); }
  // Taps on every other frame (a press needs its release first) for that many frames.
  void TapFor(int frames) {
    // One tap takes two frames, so 60 frames give 30 taps and 6 give 3; an odd count is rounded up
    // to a whole tap.
    for (int i = 0; i < frames; i += 2) game.Tap(TugOfWarGame::kFreeSpot);
  }

  TugOfWarGame game;
};

// How the rope steps from the centre's current z: the target moves by -(power/10 - 0.5) × f,
// with f = 1.7 only for a winning step bought with the booster.
struct StepCase {
  const char* name;
  int tapFrames;  // frames of tapping before the measured step
  bool tapThroughStep;  // keeps tapping into the step (full power) instead of waiting for it
  bool boostered;
  float expectedStep;  // target z minus the centre's z at the step; NaN: computed from the power
  float direction;     // +1: towards the devils, -1: towards the player
};

// The first base brings a game that is already pulling, the second only adds GetParam().
class RopeSteps : public TugOfWarRoundTest, public ::testing::WithParamInterface<StepCase> {};

// Brings the power to the wanted level, stops on the frame in which the rope picks a new target,
// and compares that step with the formula.
TEST_P(RopeSteps, TheTargetMovesByThePowerAboveOrBelowHalf) {
  const StepCase& c = GetParam();
  // Bought before any tap, so the booster is already in place when the measured step comes.
  if (c.boostered) game.BuyBooster();
  TapFor(c.tapFrames);
  if (c.tapThroughStep) {
    const float before = round().teamCenterTargetPosZ;
    engine::ScriptedInputSource& script = game.world().script();
    // A step shows itself as a change of the target. The loop ends right after the frame that made
    // it, so the power read below is the power of that moment; 60 frames, one second, bound the
    // wait.
    for (int i = 0; i < 60 && round().teamCenterTargetPosZ == before; ++i) {
      if (script.IsPressed()) {
        script.Release();
      } else {
        script.Press(TugOfWarGame::kFreeSpot);
      }
      game.world().Frame();
    }
    // Fails here if the loop ran out of frames, since the checks below would otherwise measure an
    // old step.
    ASSERT_NE(round().teamCenterTargetPosZ, before);
    // At full power less at most one frame's drain.
    EXPECT_GT(round().Power(), 9.9f);
  } else {
    ASSERT_TRUE(game.RunUntilStep());
  }
  // Holds only while the centre has not eased since the step: one eased frame would take an eighth
  // off the distance, 0.0625 of a step of 0.5, far more than the tolerance.
  const float step = round().teamCenterTargetPosZ - game.CentreZ();
  EXPECT_GT(step * c.direction, 0.0f);
  // NaN equals nothing, itself included, so the marker has to be found with isnan.
  if (std::isnan(c.expectedStep)) {
    // For a power of 9.95, p is 0.495 and the step -0.495, or -0.8415 with the booster. At power
    // 0, p is -0.5 and the step +0.5 with or without it.
    const float p = round().Power() / TugOfWarRound::kPowerMax - 0.5f;
    EXPECT_NEAR(step, -p * (c.boostered && p > 0.0f ? 1.7f : 1.0f), 1e-4f);
  } else {
    EXPECT_NEAR(step, c.expectedStep, 1e-4f);
  }
}

// Three taps (6 frames) can never reach half power. Seven taps (14 frames) give at most 7, so the
// drain must take less than 2 before the step or its direction flips. The case names become test
// names, which gtest wants unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    TugOfWar, RopeSteps,
    ::testing::Values(StepCase{"WithoutTapsTowardsTheDevilsByHalfAUnit", 0, false, false, 0.5f, 1.0f},
                      StepCase{"WithoutTapsTheBoosterDoesNotSpeedUpALosingStep", 0, false, true, 0.5f, 1.0f},
                      StepCase{"AtFullPowerTowardsThePlayerByHalfAUnit", 60, true, false, NAN, -1.0f},
                      StepCase{"AtFullPowerWithTheBoosterOneSevenTimesAsFar", 60, true, true, NAN, -1.0f},
                      StepCase{"BelowHalfPowerAwayFromThePlayer", 6, false, false, NAN, 1.0f},
                      StepCase{"BelowHalfPowerTheBoosterChangesNothing", 6, false, true, NAN, 1.0f},
                      StepCase{"AboveHalfPowerWithTheBoosterLongerTowardsThePlayer", 14, false, true, NAN, -1.0f}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(TugOfWarRoundTest, TheCentreMovesTowardsThePlayerAboveHalfPowerAndAwayBelow) {
  const float start = game.CentreZ();
  // With no taps the power stays at zero and the steps lead towards the devils, which is the
  // positive z direction.
  game.world().Seconds(2.0);
  EXPECT_GT(game.CentreZ(), start + 1.0f);
  // Fifteen taps lift the power over half before the reference position is taken, so the way back
  // is measured from a team that is already winning.
  TapFor(30);
  ASSERT_GT(round().Power(), 5.0f);
  const float pulled = game.CentreZ();
  TapFor(60 * 2);
  EXPECT_LT(game.CentreZ(), pulled - 1.0f);
  // Still pulling means the movement came from the rope's steps and not from the sequence after a
  // decided game.
  EXPECT_TRUE(round().IsPulling());
}

// Starts from an asserted zero, so the first tap must read exactly one, with no earlier power
// mixed in.
TEST_F(TugOfWarRoundTest, ATapAddsExactlyOneAndIdleFramesDrainThreeASecond) {
  ASSERT_FLOAT_EQ(round().Power(), 0.0f);
  game.world().script().Press(TugOfWarGame::kFreeSpot);
  game.world().Frame();
  EXPECT_FLOAT_EQ(round().Power(), 1.0f);
  game.world().script().Release();
  game.world().Frames(10);
  // Ten frames drain 10 × 3/60 = 0.5, which leaves 0.5.
  EXPECT_NEAR(round().Power(), 1.0f - 10 * 3.0f * kFrame, 1e-4f);
  // Sixty more frames could drain 3, far more than the 0.5 left, so this also shows that the power
  // stops at zero instead of going negative.
  game.world().Frames(60);
  EXPECT_FLOAT_EQ(round().Power(), 0.0f);
  // The in-game gauge shows the power on a scale of ten.
  EXPECT_FLOAT_EQ(game.scene().uiManager->progressBarSet->gaugeBar->targetPerone, 0.0f);
}

TEST_F(TugOfWarRoundTest, SeveralTapsInOneFrameCountOnceAFrameNeverTwice) {
  engine::ScriptedInputSource& script = game.world().script();
  // Scripted events are filed under a frame number, so all three pairs are aimed at the frame
  // about to run.
  const int next = engine::Time::frameCount() + 1;
  for (int i = 0; i < 3; ++i) {
    script.PressAt(next, TugOfWarGame::kFreeSpot);
    script.ReleaseAt(next);
  }
  game.world().Frame();
  EXPECT_FLOAT_EQ(round().Power(), 1.0f);
  float previous = round().Power();
  // Watches the following frames too, in case the surplus taps were put off and counted later,
  // more than one to a frame.
  for (int i = 0; i < 12; ++i) {
    game.world().Frame();
    EXPECT_LE(round().Power(), previous + 1.0f + 1e-5f);
    previous = round().Power();
  }
  // An empty queue proves that the events were consumed, not merely left waiting.
  EXPECT_FALSE(game.world().script().HasPending());
}

TEST_F(TugOfWarRoundTest, TheGaugeFollowsThePowerOnAScaleOfTen) {
  TapFor(60);
  game.world().Frame();
  EXPECT_NEAR(game.scene().uiManager->progressBarSet->gaugeBar->targetPerone, round().Power() / 10.0f, 1e-5f);
  // Thirty taps less a second's drain would be about 27 without a cap, so the upper bound really
  // tests the limit of ten.
  EXPECT_GT(round().Power(), 5.0f);
  EXPECT_LE(round().Power(), 10.0f);
}

// Uses no fixture, because the fixture's SetUp already runs past the countdown.
TEST(TugOfWarCountdown, TapsDuringTheCountdownAddNothing) {
  TugOfWarGame game;
  ASSERT_TRUE(game.StartRound());
  int downs = 0;
  // Two frames a tap make the limit of 200 taps 400 frames, about 6.7 s, longer than the countdown
  // of about 5 s.
  while (!game.TugOfWarRound()->IsPulling() && downs < 200) {
    game.Tap(TugOfWarGame::kFreeSpot);
    ++downs;
  }
  ASSERT_TRUE(game.TugOfWarRound()->IsPulling());
  // Hint 1 s, then four images of 0.25 + 0.5 + 0.25 s each: about 5 s of tapping for nothing.
  EXPECT_GT(downs, 140);
  // One point is allowed because the last tap may land on the frame in which pulling begins.
  EXPECT_LE(game.TugOfWarRound()->Power(), 1.0f);
  // Three medium pulses and the one for GO.
  int medium = 0;
  for (const auto& pulse : plugins::MMVibrationManager::RecordedPulses()) {
    medium += pulse.type == plugins::HapticTypes::MediumImpact ? 1 : 0;
  }
  EXPECT_EQ(medium, 4);
}

// Samples the vertical scale of the four images every frame and notes the order in which they
// unfold.
TEST(TugOfWarCountdown, ShowsThreeTwoOneGoEachUnfoldedThenFoldedFlat) {
  TugOfWarGame game;
  ASSERT_TRUE(game.StartRound());
  const marudo::CounterUi& counter = *game.TugOfWarRound()->ManualPanel()->counterUi;
  ASSERT_EQ(counter.counters.size(), 4u);
  std::vector<int> shownOrder;
  game.RunUntil([&] {
    for (int i = 0; i < 4; ++i) {
      // An image stays open for many frames; comparing with the last entry notes it once for each
      // time it opens.
      if (counter.counters[static_cast<std::size_t>(i)]->transform().localScale().y > 0.99f &&
          (shownOrder.empty() || shownOrder.back() != i)) {
        shownOrder.push_back(i);
      }
    }
    return game.TugOfWarRound()->IsPulling();
  }, 600);
  // The images are stored in reverse: index 3 shows first and index 0, the GO image, last.
  EXPECT_EQ(shownOrder, (std::vector<int>{3, 2, 1, 0}));
  for (const auto& image : counter.counters) EXPECT_FLOAT_EQ(image->transform().localScale().y, 0.0f);
}

// The end test reads the eased centre each frame before the input, the loss first.
struct EndCase {
  const char* name;
  float centreZ;
  bool decided;
  SceneName outcome;
};

class EndOfTheGame : public TugOfWarRoundTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfTheGame, IsDecidedExactlyAtPlusOrMinusSevenEight) {
  const EndCase& c = GetParam();
  game.PutCentreAt(c.centreZ);
  game.world().Frame();
  EXPECT_EQ(round().IsPulling(), !c.decided);
  // The undecided cases stop here, since there is no outcome to run to.
  if (!c.decided) return;
  EXPECT_FALSE(round().tug->activeSelf());
  EXPECT_FALSE(round().flagObj->activeSelf());
  EXPECT_EQ(game.RunToOutcome(), c.outcome);
}

INSTANTIATE_TEST_SUITE_P(TugOfWar, EndOfTheGame,
                         ::testing::Values(EndCase{"ClearedAtMinusSevenEight", -7.8f, true, SceneName::LevelClear},
                                           EndCase{"FailedAtPlusSevenEight", 7.8f, true, SceneName::Fail},
                                           EndCase{"GoesOnJustShortOfMinusSevenEight", -7.79f, false, SceneName::InGame_TugOfWar},
                                           EndCase{"GoesOnJustShortOfPlusSevenEight", 7.79f, false, SceneName::InGame_TugOfWar}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Lowest world height of any rigid body of the team's members.
float LowestPart(const marudo::TugOfWarTeam& team) {
  float lowest = 1e9f;
  for (int i = 0; i < team.MemberCount(); ++i) {
    for (const engine::Rigidbody* part : team.MemberBody(i)->GetComponentsInChildren<engine::Rigidbody>(true)) {
      lowest = std::min(lowest, part->transform().position().y);
    }
  }
  return lowest;
}

TEST_F(TugOfWarRoundTest, OnAClearTheDevilsFallOffTheirPlatformAndTheCameraTurnsToTheTeam) {
  // Taken before the game is decided, while the devils still stand, so it can serve as the height
  // of both platforms.
  const float platform = round().enemy_Team->MemberBody(0)->transform().position().y;
  game.PutCentreAt(-7.8f);
  game.world().Seconds(2.9);
  EXPECT_LT(LowestPart(*round().enemy_Team), platform - 10.0f);
  EXPECT_GT(LowestPart(*round().player_Team), platform - 1.0f);
  // Together with the 2.9 s above, the step must come within about 3.4 s. The camera is read as
  // soon as it begins, before the run to the outcome changes the scene.
  ASSERT_TRUE(game.RunUntil([&] { return round().nowStepName == StepName_TugOfWar::BeforeClear; }, 30));
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, 1);
  EXPECT_EQ(game.RunToOutcome(), SceneName::LevelClear);
}

// The mirror of the clear: the centre goes to the devils' side, the other team falls and the other
// camera is chosen.
TEST_F(TugOfWarRoundTest, OnAFailThePlayersTeamFallsAndTheCameraTurnsToTheDevils) {
  const float platform = round().player_Team->MemberBody(0)->transform().position().y;
  game.PutCentreAt(7.8f);
  game.world().Seconds(2.9);
  EXPECT_LT(LowestPart(*round().player_Team), platform - 10.0f);
  EXPECT_GT(LowestPart(*round().enemy_Team), platform - 1.0f);
  ASSERT_TRUE(game.RunUntil([&] { return round().nowStepName == StepName_TugOfWar::BeforeFail; }, 30));
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, 2);
  EXPECT_EQ(game.RunToOutcome(), SceneName::Fail);
}

TEST_F(TugOfWarRoundTest, TheCentreEasesAnEighthOfTheWayEachFrameTowardsItsTarget) {
  TugOfWarRound& r = round();
  r.teamCenterTr->SetPosition({0.8f, TugOfWarRound::kCentreHeight + 1.6f, 0.0f});
  r.teamCenterTargetPosZ = 4.0f;
  // Exactly one frame, as a second would ease again. Each axis covers an eighth of its distance: x
  // from 0.8 towards 0 gives 0.7, the height offset 1.6 becomes 1.4, and z from 0 towards 4 gives
  // 0.5.
  game.world().Frame();
  const engine::Vector3 eased = r.teamCenterTr->position();
  EXPECT_NEAR(eased.x, 0.7f, 1e-4f);
  EXPECT_NEAR(eased.y, TugOfWarRound::kCentreHeight + 1.4f, 1e-3f);
  EXPECT_NEAR(eased.z, 0.5f, 1e-4f);
}

TEST_F(TugOfWarRoundTest, TheBoosterLookFollowsTheFlagFromTheNextFrame) {
  marudo::Participant& player = *round().Player();
  EXPECT_FALSE(player.boosterEffect->activeSelf());
  game.BuyBooster();
  game.world().Frame();
  EXPECT_TRUE(round().IsRVBoostered());
  EXPECT_TRUE(player.boosterEffect->activeSelf());
}

TEST_F(TugOfWarRoundTest, ThePlayingCameraFollowsTheTeamsAndTapToStartTheArenaCentre) {
  const marudo::CameraPlan& plan = *game.game().GetScenePlan(SceneName::InGame_TugOfWar)->NowCameraPlan();
  marudo::CameraAim aim;
  round().AimCamera(SceneName::InGame_TugOfWar, plan, 0.0f, aim);
  const engine::Vector3 expected = round().TeamCenter();
  EXPECT_NEAR(aim.position.z, expected.z, 1e-4f);
  EXPECT_NEAR(aim.position.y, expected.y, 1e-4f);
  marudo::CameraAim start;
  // The same plan is passed as before, so the different aim comes from the scene name alone.
  round().AimCamera(SceneName::TapToStart, plan, 0.0f, start);
  EXPECT_NEAR(start.position.y, round().mapCenterTr->position().y, 1e-4f);
  // The centre of the teams is the rope's centre.
  EXPECT_NEAR((round().TeamCenter() - round().teamCenterTr->position()).magnitude(), 0.0f, 1e-3f);
}

TEST(TugOfWarSetUp, TeamsAreLedByThePlayerAndTheBossAndHoldTheRopeInTheirIdlePose) {
  TugOfWarGame game;
  // Stops at TapToStart, so the teams are seen as set up, before any pulling has moved them.
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  const TugOfWarRound& round = *game.TugOfWarRound();
  // Asserted, not expected, because the lines below index the first two members of each team.
  ASSERT_GE(round.player_Team->MemberCount(), 2);
  ASSERT_GE(round.enemy_Team->MemberCount(), 2);
  EXPECT_EQ(round.player_Team->participants[0]->nowParticipantType, marudo::ParticipantType::Player);
  EXPECT_EQ(round.player_Team->participants[1]->nowParticipantType, marudo::ParticipantType::NonPlayer);
  EXPECT_EQ(round.enemy_Team->enemies[0]->nowEnemyType, marudo::EnemyTypeName::BossDevil);
  EXPECT_EQ(round.enemy_Team->enemies[1]->nowEnemyType, marudo::EnemyTypeName::NormalDevil);
  EXPECT_EQ(round.player_Team->MemberBody(0)->simpleAnimator()->nowClip->name, "Tug_Idle_Left");
  EXPECT_EQ(round.player_Team->MemberBody(1)->simpleAnimator()->nowClip->name, "Tug_Idle_Right");
  EXPECT_EQ(round.teamCenterTargetPosZ, 0.0f);
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, game.stages().GetStagePlan(marudo::StageName::TugOfWar)->cameraIndexToUse);
}

}  // namespace
}  // namespace tugofwartest
