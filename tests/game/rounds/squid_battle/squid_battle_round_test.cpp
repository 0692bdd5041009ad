// The squid battle played through the shipped scene with a fixed seed: the blow by where the
// gauge stops, the swing and the tap, the turn order, both endings, the power booster, the
// limits of the hit points and the faults of the stage data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/animation_curve.h"
#include "engine/core/debug.h"
#include "engine/core/quaternion.h"
#include "game/common/curve_manager.h"
#include "game/contestants/human.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/camera_plan.h"
#include "game/flow/scene_plan.h"
#include "game/ui/pop_up.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/game/rounds/squid_battle/squid_battle_game.h"

namespace squidbattletest {
namespace {

using marudo::SceneName;
using marudo::SquidBattleRound;
using marudo::StepName_SquidBattle;

// The blow for where the gauge stops: full at the middle, least at either edge, along the
// ease-in curve in between, and doubled with the booster.
struct DamageCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only letters
  // and digits.
  const char* name;
  // Runs from 0 at the left edge to 1 at the right edge, with the middle at 0.5.
  float gauge;
  bool boosted;
  float damage;
};

class SquidBattleDamageByGauge : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SquidBattleDamageByGauge, FollowsTheEaseInCurveFromTheEdgesToTheMiddle) {
  const DamageCase& c = GetParam();
  // The limits 5 and 40 are passed in, so no scene is needed. The expected values fit a squared
  // closeness to the middle: at 0.25 the closeness is 0.5, its square 0.25, and 5 + 35 * 0.25 =
  // 13.75. At 0.4 it is 0.8, squared 0.64, which gives 27.4, and the booster doubles the finished
  // sum to 54.8 at the mirrored 0.6.
  EXPECT_NEAR(SquidBattleRound::DamageFor(c.gauge, c.boosted, engine::AnimationCurve::EaseIn(), 5.0f, 40.0f), c.damage, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(SquidBattle, SquidBattleDamageByGauge,
                         ::testing::Values(DamageCase{"MiddleGivesTheFullBlow", 0.5f, false, 40.0f},
                                           DamageCase{"MiddleBoostedGivesDouble", 0.5f, true, 80.0f},
                                           DamageCase{"LeftEdgeGivesTheLeast", 0.0f, false, 5.0f},
                                           DamageCase{"RightEdgeGivesTheLeast", 1.0f, false, 5.0f},
                                           DamageCase{"EdgeBoostedGivesDoubleTheLeast", 1.0f, true, 10.0f},
                                           DamageCase{"HalfWayToTheEdgeGivesAQuarterOfTheRange", 0.25f, false, 13.75f},
                                           DamageCase{"TheOtherSideMirrorsIt", 0.75f, false, 13.75f},
                                           DamageCase{"NearTheMiddle", 0.4f, false, 27.4f},
                                           DamageCase{"NearTheMiddleBoosted", 0.6f, true, 54.8f}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

class SquidBattleRoundTest : public ::testing::Test {
 protected:
  // Dereferences the stage's current round without a check, so a test may call it only once
  // ReadyToStart or StartBattle has succeeded.
  SquidBattleRound& round() const { return *game.Battle(); }
  marudo::Human& PlayerBody() const { return *round().player->human(); }
  marudo::Human& DevilBody() const { return *round().devil->human(); }
  // Answers an empty string when there is no animator or no current clip, so a comparison with a
  // clip name fails instead of crashing.
  static std::string ClipOf(const marudo::Human& body) {
    const marudo::SimpleAnimator* animator = body.simpleAnimator();
    return animator != nullptr && animator->nowClip ? animator->nowClip->name : std::string();
  }
  // A body counts as limp when its Animator is there but switched off. A body with no Animator
  // answers false, so a missing component can't pass for a knock-out.
  static bool Limp(const marudo::Human& body) {
    const auto* animator = body.GetComponent<engine::Animator>();
    return animator != nullptr && !animator->enabled();
  }
  int CameraIndex() const { return game.game().nowScenePlan->nowCameraIndex; }
  // Collects the text of each pop-up found in the scene at this moment and skips those without a
  // text object. Callers search the list rather than rely on its order.
  std::vector<std::string> PopUpTexts() {
    std::vector<std::string> texts;
    for (const marudo::PopUp* popUp : game.world().scene().FindObjectsOfType<marudo::PopUp>()) {
      if (popUp->txt) texts.push_back(popUp->txt->text);
    }
    return texts;
  }

  SquidBattleGame game;
};

TEST_F(SquidBattleRoundTest, GetDamageReadsTheScenesEaseInCurve) {
  ASSERT_TRUE(game.ReadyToStart());
  const engine::AnimationCurve& easeIn = marudo::CurveManager::Instance()->easeInCurv;
  // Covers the left edge, both sides of the middle and the middle itself, so a mix-up of the two
  // halves or of the limits would show.
  for (float g : {0.0f, 0.2f, 0.45f, 0.5f, 0.9f}) {
    // Ties the member function to the static formula tested above: the stage must use 5 and 40 as
    // its limits and the curve manager's ease-in curve.
    EXPECT_FLOAT_EQ(round().GetDamage(g, false), SquidBattleRound::DamageFor(g, false, easeIn, 5.0f, 40.0f)) << g;
    EXPECT_FLOAT_EQ(round().GetDamage(g, true), 2.0f * round().GetDamage(g, false)) << g;
  }
}

TEST_F(SquidBattleRoundTest, SetUpGivesBothFightersFullHitPointsAndHammersInTheirStance) {
  ASSERT_TRUE(game.ReadyToStart());
  EXPECT_FLOAT_EQ(round().playerHp, 100.0f);
  EXPECT_FLOAT_EQ(round().rivalHp, 100.0f);
  marudo::ManualPanel_SquidBattle& panel = game.Panel();
  EXPECT_EQ(panel.playerHpText->text, "100");
  EXPECT_EQ(panel.rivalHpText->text, "100");
  for (const marudo::SimpleGaugeBar* hp : {round().playerGuageBar.get(), round().rivalGuageBar.get()}) {
    ASSERT_NE(hp, nullptr);
    // The target and the drawn fill are checked apart, because a bar still easing towards full
    // would have the right target and the wrong fill.
    EXPECT_FLOAT_EQ(hp->targetPerone, 1.0f);
    EXPECT_FLOAT_EQ(hp->fillRect->fillAmount(), 1.0f);
  }
  // Compares addresses: the round must drive the panel's own gauge, not another one with equal
  // values.
  ASSERT_EQ(round().powerGuageBar.get(), panel.powerGuageBar.get());
  EXPECT_FLOAT_EQ(round().powerGuageBar->targetPerone, 0.0f);
  EXPECT_FLOAT_EQ(round().powerGuageBar->lerpSpeed, 1.0f);

  EXPECT_EQ(round().player->nowParticipantType, marudo::ParticipantType::Player);
  EXPECT_EQ(round().devil->nowEnemyType, marudo::EnemyTypeName::BossDevil);
  for (marudo::Human* body : {&PlayerBody(), &DevilBody()}) {
    EXPECT_TRUE(body->GetHumanEquipPlan(marudo::SkinTypeName::Weapon)->nowEquipedSkinObj) << body->gameObject().name();
    EXPECT_EQ(ClipOf(*body), "FightIdle") << body->gameObject().name();
  }
}

TEST_F(SquidBattleRoundTest, TheGaugeSwingsUpFromTheLeftEdgeAtFourToSixRadiansASecond) {
  ASSERT_TRUE(game.StartBattle());
  EXPECT_EQ(CameraIndex(), 1);
  const std::vector<float> values = game.Watch(6);
  // SpeedBetween undoes value = (1 - cos angle) / 2 and multiplies the angle's change by 60 frames
  // a second. That holds only while the needle is on its first stroke, since acos answers angles
  // from 0 to pi. At 6 radians a second a frame adds 0.1, so these few frames stay well inside the
  // range.
  const float speed = SquidBattleGame::SpeedBetween(values[0], values[1]);
  EXPECT_GE(speed, 4.0f);
  EXPECT_LE(speed, 6.0f);
  for (std::size_t i = 1; i + 1 < values.size(); ++i) {
    // The speed is steady within a swing, so each later pair of frames must give the speed of the
    // first pair. The tolerance leaves room for float rounding, which acos magnifies near the
    // edge.
    EXPECT_NEAR(SquidBattleGame::SpeedBetween(values[i], values[i + 1]), speed, 2e-2f) << i;
  }
  // The needle and the damage text show the value of the frame.
  const float g = values.back();
  EXPECT_FLOAT_EQ(round().powerGuageBar->targetPerone, g);
  // The cast cuts the fraction off, so a blow of 27.4 is shown as 27.
  EXPECT_EQ(game.Panel().powerGaugeTxt->text, std::to_string(static_cast<int>(round().GetDamage(g, false))));
  EXPECT_EQ(game.Panel().powerGaugeTxt->color, engine::Color::white);
}

TEST_F(SquidBattleRoundTest, ATapOnTheBoosterButtonLeavesTheGaugeSwingingAndTheNextTapElsewhereStopsIt) {
  ASSERT_TRUE(game.StartBattle());
  game.Watch(3);
  game.Tap(*game.scene().screens.boosterButton);
  // A few more frames give a wrongly accepted touch time to show before the step is read.
  game.Watch(3);
  ASSERT_EQ(game.Step(), StepName_SquidBattle::WaitStopGuage);

  // Press and Frame are called one by one, rather than through Tap, so that the checks below see
  // the very frame in which the press is read.
  game.world().script().Press(gametest::GameTestWorld::kFreeSpot);
  game.world().Frame();
  EXPECT_EQ(game.Step(), StepName_SquidBattle::Battle);
  EXPECT_EQ(CameraIndex(), 0);
  const float stopped = round().stopSinePerone;
  game.world().script().Release();
  // The needle must stay where it stopped after the finger is lifted, because the damage is worked
  // out from this value.
  game.Watch(5);
  EXPECT_FLOAT_EQ(round().stopSinePerone, stopped);
}

TEST_F(SquidBattleRoundTest, ThePlayerStrikesFirstAndTheDevilStrikesBackWithinItsRange) {
  ASSERT_TRUE(game.StartBattle());
  game.Watch(8);
  // The expected blow comes from the value the gauge really stopped at, so the test holds whatever
  // swing speed was drawn.
  const float blow = round().GetDamage(game.StopTheGauge(), false);

  ASSERT_TRUE(game.RunUntilRivalHit(100.0f));
  EXPECT_FLOAT_EQ(round().rivalHp, 100.0f - blow);
  // Read in the frame in which the devil's hit points dropped: the player being untouched here is
  // what proves the order of the blows.
  EXPECT_FLOAT_EQ(round().playerHp, 100.0f);
  EXPECT_EQ(game.Panel().rivalHpText->text, std::to_string(static_cast<int>(100.0f - blow)));
  EXPECT_FLOAT_EQ(round().rivalGuageBar->targetPerone, round().rivalHp / 100.0f);
  const std::vector<std::string> popUps = PopUpTexts();
  // The pop-up shows the blow cut to a whole number behind a minus sign, so 27.4 would read "-27".
  EXPECT_NE(std::find(popUps.begin(), popUps.end(), "-" + std::to_string(static_cast<int>(blow))), popUps.end());

  ASSERT_TRUE(game.RunUntil([&] { return round().playerHp < 100.0f; }, 240));
  const float strikeBack = 100.0f - round().playerHp;
  // The devil's blow isn't known beforehand, so only the range of an unboosted blow is checked.
  EXPECT_GE(strikeBack, 5.0f);
  EXPECT_LE(strikeBack, 40.0f);
  EXPECT_EQ(game.Panel().playerHpText->text, std::to_string(static_cast<int>(round().playerHp)));
  EXPECT_FLOAT_EQ(round().playerGuageBar->targetPerone, round().playerHp / 100.0f);
  // Both alive: the next turn swings.
  EXPECT_TRUE(game.RunUntilSwinging());
}

TEST_F(SquidBattleRoundTest, ABlowThatEndsTheDevilWinsWithoutAStrikeBackEvenAtOneHitPoint) {
  ASSERT_TRUE(game.StartBattle());
  // Set after the battle has started, because InitializeRound fills both back up. With one point
  // each, and no blow below 5, whoever strikes first wins, so a strike back would be fatal and
  // could not go unseen.
  round().playerHp = 1.0f;
  round().rivalHp = 1.0f;
  game.Watch(4);
  game.StopTheGauge();

  ASSERT_TRUE(game.RunUntil([&] { return game.Step() == StepName_SquidBattle::BeforeClear; }, 300));
  // A blow of at least 5 against 1 would go below zero, so this also checks that the hit points
  // stop at 0.
  EXPECT_FLOAT_EQ(round().rivalHp, 0.0f);
  EXPECT_EQ(game.Panel().rivalHpText->text, "0");
  EXPECT_TRUE(Limp(DevilBody()));
  EXPECT_EQ(CameraIndex(), 2);
  EXPECT_EQ(game.RunToOutcome(), SceneName::LevelClear);
  // Checked again once the outcome is on screen, so a strike back that came late would be caught
  // too.
  EXPECT_FLOAT_EQ(round().playerHp, 1.0f);
  // The winner stands on the squid's head, turned back to face the court, dancing.
  const engine::Vector3 at = round().player->transform().position();
  EXPECT_NEAR(at.x, 0.0f, 1e-3f);
  EXPECT_NEAR(at.z, content::kSquidBattleHeadZ, 1e-3f);
  EXPECT_LT(engine::Quaternion::Angle(round().player->transform().localRotation(), engine::Quaternion::Euler(0.0f, 180.0f, 0.0f)),
            0.5f);
  // rfind with position 0 matches only at the start of the name, so any clip whose name begins
  // with "Dance" will do.
  EXPECT_EQ(ClipOf(PlayerBody()).rfind("Dance", 0), 0u);
  EXPECT_FALSE(Limp(PlayerBody()));
}

TEST_F(SquidBattleRoundTest, TheDevilsLastBlowLosesTheRoundAndLeavesThePlayerLimp) {
  ASSERT_TRUE(game.StartBattle());
  // Only the player is weakened. The devil keeps its 100 points, and a blow of at most 40 leaves
  // it at least 60, so it is sure to strike back.
  round().playerHp = 1.0f;
  game.Watch(4);
  game.StopTheGauge();

  ASSERT_TRUE(game.RunUntil([&] { return game.Step() == StepName_SquidBattle::BeforeFail; }, 300));
  EXPECT_GT(round().rivalHp, 0.0f);
  EXPECT_FLOAT_EQ(round().playerHp, 0.0f);
  EXPECT_EQ(game.Panel().playerHpText->text, "0");
  EXPECT_TRUE(Limp(PlayerBody()));
  EXPECT_EQ(CameraIndex(), 3);
  EXPECT_EQ(game.RunToOutcome(), SceneName::Fail);
  EXPECT_EQ(ClipOf(DevilBody()).rfind("Dance", 0), 0u);

  // On the fail screen the camera looks at the middle of the beaten body.
  const marudo::CameraPlan& plan = *game.game().nowScenePlan->NowCameraPlan();
  // The aim starts at the plan's own position, so whatever AimCamera adds to it can be read as an
  // offset.
  marudo::CameraAim aim{.position = plan.transform().position()};
  round().AimCamera(SceneName::Fail, plan, 0.0f, aim);
  const engine::Vector3 centre = PlayerBody().skinMesh->bounds().center;
  // The plan's position serves as an offset from the body: the aim must end at that position plus
  // the centre of the mesh's bounds.
  EXPECT_LT((aim.position - (plan.transform().position() + centre)).magnitude(), 1e-4f);
}

TEST_F(SquidBattleRoundTest, ThePowerBoosterSlowsTheSwingAndDoublesOnlyThePlayersBlow) {
  ASSERT_TRUE(game.ReadyToStart());
  // Bought on the start screen, before the first touch, so the very first swing is already the
  // slowed one.
  game.BuyTheBooster();
  game.Tap(gametest::GameTestWorld::kFreeSpot);
  ASSERT_TRUE(game.RunUntilSwinging());
  EXPECT_TRUE(round().player->boosterEffect->activeSelf());
  const std::vector<float> values = game.Watch(4);
  // The boosted swing has one fixed speed, 3 radians a second, below the 4 to 6 of a plain swing.
  EXPECT_NEAR(SquidBattleGame::SpeedBetween(values[1], values[2]), 3.0f, 1e-2f);
  EXPECT_EQ(game.Panel().powerGaugeTxt->text, std::to_string(static_cast<int>(round().GetDamage(values.back(), true))));

  // The recorder is static and keeps earlier pulses, so it is emptied just before the tap to leave
  // only those of this exchange.
  plugins::MMVibrationManager::ClearRecorded();
  const float g = game.StopTheGauge();
  ASSERT_TRUE(game.RunUntilRivalHit(100.0f));
  EXPECT_FLOAT_EQ(100.0f - round().rivalHp, 2.0f * round().GetDamage(g, false));
  ASSERT_TRUE(game.RunUntil([&] { return round().playerHp < 100.0f; }, 240));
  // A doubled blow could reach 80, so the limit of 40 checks that the booster leaves the devil's
  // strike alone.
  EXPECT_LE(100.0f - round().playerHp, 40.0f);
  std::vector<plugins::HapticTypes> pulses;
  for (const auto& pulse : plugins::MMVibrationManager::RecordedPulses()) pulses.push_back(pulse.type);
  // The whole list is compared, so an extra pulse, a missing one or a swapped order fails: heavy
  // comes first, then medium.
  EXPECT_EQ(pulses, (std::vector<plugins::HapticTypes>{plugins::HapticTypes::HeavyImpact, plugins::HapticTypes::MediumImpact}));
}

TEST_F(SquidBattleRoundTest, HitPointsStayWithinZeroAndAHundredWhateverMaxHpIs) {
  ASSERT_TRUE(game.ReadyToStart());
  round().maxHp = 150.0f;
  // The stage was already assembled with the old maxHp, so set-up has to run again for the new one
  // to reach the hit points and the panel.
  round().InitializeRound();
  EXPECT_EQ(game.Panel().rivalHpText->text, "150");
  EXPECT_FLOAT_EQ(round().rivalGuageBar->targetPerone, 1.0f);
  game.Tap(gametest::GameTestWorld::kFreeSpot);
  ASSERT_TRUE(game.RunUntilSwinging());
  game.Watch(4);
  game.StopTheGauge();
  ASSERT_TRUE(game.RunUntilRivalHit(150.0f));
  // A blow of at most 40 from 150 leaves more than 100, held at 100.
  EXPECT_FLOAT_EQ(round().rivalHp, 100.0f);
  EXPECT_EQ(game.Panel().rivalHpText->text, "100");
  // The bar is measured against 100, not against maxHp: 100 / 150 would have given about 0.67.
  EXPECT_FLOAT_EQ(round().rivalGuageBar->targetPerone, 1.0f);
}

// A fault in the stage data is one error naming the field when the stage is assembled, and
// the battle goes on with the standard value.
struct StageDataCase {
  const char* name;
  // Run on a stage that is already assembled, just before set-up is repeated.
  std::function<void(SquidBattleRound&)> spoil;
  const char* field;
  // Answers whether the standard values are back after set-up.
  std::function<bool(const SquidBattleRound&)> standard;
};

// The parameter comes in through WithParamInterface because SquidBattleRoundTest is already a
// Test. TestWithParam would bring in a second Test base.
class SquidBattleStageDataFaults : public SquidBattleRoundTest, public ::testing::WithParamInterface<StageDataCase> {};

TEST_P(SquidBattleStageDataFaults, AreOneErrorNamingTheFieldAndTheStandardValueIsUsed) {
  const StageDataCase& c = GetParam();
  ASSERT_TRUE(game.ReadyToStart());
  c.spoil(round());
  // Emptied after the first assembly and before the second, so only messages from the spoiled
  // set-up are counted.
  game.world().log().Clear();
  round().InitializeRound();
  std::vector<std::string> errors;
  for (const std::string& message : game.world().log().Messages(engine::LogType::Error)) {
    // Only messages that mention the round count, so an error from another part of the scene
    // doesn't upset the total.
    if (message.find("SquidBattleRound") != std::string::npos) errors.push_back(message);
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
  EXPECT_TRUE(c.standard(round()));
  // The bad value has been replaced in the round itself, so asking for the faults again finds
  // none.
  EXPECT_TRUE(round().StageDataFaults().empty());
}

INSTANTIATE_TEST_SUITE_P(
    SquidBattle, SquidBattleStageDataFaults,
    ::testing::Values(
        StageDataCase{"NoHitPoints", [](SquidBattleRound& r) { r.maxHp = 0.0f; }, "maxHp",
                      [](const SquidBattleRound& r) { return r.maxHp == 100.0f && r.playerHp == 100.0f; }},
        StageDataCase{"DamageLimitsReversed",
                      [](SquidBattleRound& r) {
                        // Both limits are changed, yet one error is expected, under the name of
                        // the lower limit, and both must return to their standard values.
                        r.minDamage = 40.0f;
                        r.maxDamage = 5.0f;
                      },
                      "minDamage", [](const SquidBattleRound& r) { return r.minDamage == 5.0f && r.maxDamage == 40.0f; }},
        StageDataCase{"SwingSpeedLimitsReversed",
                      [](SquidBattleRound& r) {
                        r.minSwingSpeed = 6.0f;
                        r.maxSwingSpeed = 4.0f;
                      },
                      "minSwingSpeed",
                      [](const SquidBattleRound& r) { return r.minSwingSpeed == 4.0f && r.maxSwingSpeed == 6.0f; }}),
    [](const ::testing::TestParamInfo<StageDataCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace squidbattletest
