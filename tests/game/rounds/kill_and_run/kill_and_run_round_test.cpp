// The kill and run round played through the shipped scene: the reach in front, the drag's dead
// zone and steering, the walls, the clear on the last devil, time-over and the hint markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/contestants/human.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/game/rounds/kill_and_run/kill_and_run_game.h"

namespace killandruntest {
namespace {

using marudo::KillAndRunStatus;
using marudo::SceneName;
using marudo::StepName_KillAndRunRound;

// Counts every light pulse since the record was last cleared. The record belongs to the plugin and
// not to a game, so a test must clear it just before the action it measures.
int LightPulses() {
  const auto& pulses = plugins::MMVibrationManager::RecordedPulses();
  return static_cast<int>(std::count_if(pulses.begin(), pulses.end(), [](const plugins::HapticPulse& pulse) {
    return pulse.type == plugins::HapticTypes::LightImpact;
  }));
}

// Each test gets a fresh game that has already reached the hunt, with no finger down.
class KillAndRunRoundTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running on a round that never started.
  // RunUntil with a predicate that is never true simply runs the given number of frames, and the
  // tests below pass time the same way.
  void SetUp() override {
    ASSERT_TRUE(game.StartHunt());
    // The start tap is over: hunting begins from no touch.
    game.RunUntil([] { return false; }, 2);
  }

  KillAndRunGame game;
};

// Where a lone devil stands relative to the player, and whether a held touch strikes it.
struct ReachCase {
  const char* name;
  // World units along the player's facing; a negative value is behind it.
  float ahead;
  float right;
  bool struck;
};

class Reach : public KillAndRunRoundTest, public ::testing::WithParamInterface<ReachCase> {};

// The other devils are sent away first, so any change in the live count or the pulses comes from
// devil 0 alone.
TEST_P(Reach, OnlyADevilInReachInFrontIsStruckAndOnlyOnce) {
  const ReachCase& c = GetParam();
  game.SendAwayAllBut(0);
  game.PlaceDevil(0, game.NearPlayer(c.ahead, c.right));
  const int liveBefore = game.Round()->LiveEnemyCount();
  const engine::Vector3 start = game.Player().transform().position();
  // Drops whatever the start of the hunt or an earlier test recorded.
  plugins::MMVibrationManager::ClearRecorded();

  // Held without a drag: the player stays put, yet whatever is in reach is struck.
  game.Press();
  // Runs on well past a single blow, so striking the fallen devil again would show up as extra
  // pulses.
  game.RunUntil([] { return false; }, 120);

  EXPECT_EQ(game.IsDead(0), c.struck);
  EXPECT_EQ(game.Round()->LiveEnemyCount(), liveBefore - (c.struck ? 1 : 0));
  // Two light pulses per blow: the swing and the hit.
  EXPECT_EQ(LightPulses(), c.struck ? 2 : 0);
  // The blow itself must not carry the player forward either.
  EXPECT_LT((game.Player().transform().position() - start).magnitude(), 1e-4f);
  EXPECT_EQ(game.PlayerStatus(), KillAndRunStatus::Idle);
}

// The cases bracket the reach: 2.2 units ahead is struck and 4.5 is not. The devils beside and
// behind, at 3.0 and 2.5 units, lie nearer than the far one, but not in front.
INSTANTIATE_TEST_SUITE_P(KillAndRun, Reach,
                         ::testing::Values(ReachCase{"InFront", 2.2f, 0.0f, true}, ReachCase{"FarAhead", 4.5f, 0.0f, false},
                                           ReachCase{"Beside", 0.0f, 3.0f, false}, ReachCase{"Behind", -2.5f, 0.0f, false}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(KillAndRunRoundTest, AStruckDevilFallsAndTheLiveCountTextFollows) {
  game.SendAwayAllBut(0);
  game.PlaceDevil(0, game.NearPlayer(2.2f, 0.0f));
  game.Press();
  ASSERT_TRUE(game.RunUntil([&] { return game.IsDead(0); }, 120));
  // Waits for the swing to finish before the panel text is read.
  game.RunUntil([&] { return game.PlayerStatus() == KillAndRunStatus::Idle; }, 120);
  const marudo::ManualPanel_KillAndRun* panel = game.Round()->ManualPanel();
  // nowEnemys keeps the fallen devil, so its size is still the starting number and the live count
  // is one less. Indices passed to Devil() therefore stay valid after a kill.
  EXPECT_EQ(panel->liveEnemyCountTxt->text, std::to_string(game.Round()->nowEnemys.size() - 1));
  // The fallen devil is a rag-doll now: its bodies simulate.
  EXPECT_FALSE(game.Function(game.Devil(0)).human->GetComponentsInChildren<engine::Rigidbody>(true).front()->isKinematic());
}

TEST_F(KillAndRunRoundTest, AHeldTouchWithinTheDeadZoneNeitherTurnsNorMovesThePlayer) {
  // SIZE_MAX matches no index, so every devil is sent away and no blow can disturb the player's
  // status.
  game.SendAwayAllBut(SIZE_MAX);
  const engine::Vector3 start = game.Player().transform().position();
  game.Press();
  // One frame passes between press and move, so the round sees the touch at its starting point
  // before the drag.
  game.RunUntil([] { return false; }, 1);
  // The offset (6, 7) is about 9.2 pixels long, which must still count as no drag.
  game.MoveTo(gametest::GameTestWorld::kFreeSpot + engine::Vector2(6.0f, 7.0f));
  game.RunUntil([] { return false; }, 30);
  EXPECT_LT((game.Player().transform().position() - start).magnitude(), 1e-4f);
  EXPECT_NE(game.PlayerStatus(), KillAndRunStatus::Run);
}

// A drag to the right turns the player to +90° and runs it along +x.
TEST_F(KillAndRunRoundTest, ADragTurnsThePlayerTowardsItAndRuns) {
  game.SendAwayAllBut(SIZE_MAX);
  const engine::Vector3 start = game.Player().transform().position();
  game.Press();
  game.RunUntil([] { return false; }, 1);
  game.MoveTo(gametest::GameTestWorld::kFreeSpot + engine::Vector2(100.0f, 0.0f));
  game.RunUntil([] { return false; }, 40);
  EXPECT_EQ(game.PlayerStatus(), KillAndRunStatus::Run);
  // A drag along +x has no y part, so its yaw is 90 * (1 - 0) = 90. The tolerance of 2 degrees
  // leaves room for a turn that is still settling.
  EXPECT_NEAR(game.Player().transform().localRotation().eulerAngles().y, 90.0f, 2.0f);
  EXPECT_GT(game.Player().transform().position().x - start.x, 3.0f);
  game.Release();
  game.RunUntil([] { return false; }, 2);
  EXPECT_EQ(game.PlayerStatus(), KillAndRunStatus::Idle);
}

// Who steers: only the first finger, wherever it comes down (over the booster offer too, as
// the round reads the pointer and not the UI).
struct FingerCase {
  const char* name;
  // Zero is the first finger; any other id belongs to a later one.
  int pointerId;
  bool onBoosterOffer;
  bool runs;
};

class Fingers : public KillAndRunRoundTest, public ::testing::WithParamInterface<FingerCase> {};

// The drag goes straight up the screen, which is yaw 0, so a steered player runs along +z and
// moved.z alone tells whether it ran.
TEST_P(Fingers, OnlyTheFirstFingerSteers) {
  const FingerCase& c = GetParam();
  game.SendAwayAllBut(SIZE_MAX);
  const engine::Vector2 from =
      c.onBoosterOffer ? gametest::GameTestWorld::CenterOf(*marudo::UIManager::Instance()->panel_boosterRV) : gametest::GameTestWorld::kFreeSpot;
  const engine::Vector3 start = game.Player().transform().position();
  game.world().script().Press(from, c.pointerId);
  game.RunUntil([] { return false; }, 1);
  game.world().script().Move(from + engine::Vector2(0.0f, 150.0f), c.pointerId);
  game.RunUntil([] { return false; }, 30);
  const engine::Vector3 moved = game.Player().transform().position() - start;
  // Comparisons with NaN are false, so a NaN position would pass as "did not run" in the second
  // finger's case. It is ruled out first.
  EXPECT_FALSE(std::isnan(moved.x) || std::isnan(moved.z));
  EXPECT_EQ(moved.z > 2.0f, c.runs);
  EXPECT_EQ(game.PlayerStatus() == KillAndRunStatus::Run, c.runs);
}

INSTANTIATE_TEST_SUITE_P(KillAndRun, Fingers,
                         ::testing::Values(FingerCase{"FirstFinger", 0, false, true}, FingerCase{"SecondFingerAlone", 1, false, false},
                                           FingerCase{"FirstFingerFromTheBoosterOffer", 0, true, true}),
                         [](const ::testing::TestParamInfo<FingerCase>& info) { return std::string(info.param.name); });

// The position is taken after 90 frames of running into the fence and again 30 frames later. Equal
// values show that the player is held there, neither creeping through nor bouncing back.
TEST_F(KillAndRunRoundTest, TheFenceStopsTheRunnerWhoStillTurns) {
  game.SendAwayAllBut(SIZE_MAX);
  game.Press();
  game.RunUntil([] { return false; }, 1);
  // Down the screen: south, into the fence 4 units behind the start.
  game.MoveTo(gametest::GameTestWorld::kFreeSpot + engine::Vector2(0.0f, -100.0f));
  game.RunUntil([] { return false; }, 90);
  const float stoppedAt = game.Player().transform().position().z;
  game.RunUntil([] { return false; }, 30);
  EXPECT_FLOAT_EQ(game.Player().transform().position().z, stoppedAt);
  EXPECT_GT(stoppedAt, -content::kKillAndRunArenaHalf);
  // A drag straight down may read as 180 or -180 degrees. Taking the size of the wrapped
  // difference accepts both.
  EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(game.Player().transform().localRotation().eulerAngles().y, 0.0f)), 180.0f, 2.0f);
  // Being blocked does not end the run: the status follows the drag, not the distance covered.
  EXPECT_EQ(game.PlayerStatus(), KillAndRunStatus::Run);
}

TEST_F(KillAndRunRoundTest, TheLastDevilDownClearsInTheFrameItsBlowEnds) {
  game.SendAwayAllBut(SIZE_MAX);
  // The touch stays down for the whole test without a drag, so the player keeps its place and each
  // devil is brought into its reach in turn.
  game.Press();
  const std::size_t count = game.Round()->nowEnemys.size();
  for (std::size_t i = 0; i < count; ++i) {
    game.PlaceDevil(i, game.NearPlayer(2.2f, 0.0f));
    ASSERT_TRUE(game.RunUntil([&] { return game.IsDead(i); }, 120)) << "devil " << i;
    // Out of the way before the next one comes.
    game.RunUntil([&] { return game.PlayerStatus() != KillAndRunStatus::Attack; }, 120);
    // The last devil is left where it fell and no frame runs after its blow, so the checks below
    // see the very frame in which the attack ended.
    if (i + 1 < count) {
      EXPECT_EQ(game.Round()->nowStepName, StepName_KillAndRunRound::Killing);
      game.PlaceDevil(i, {8.0f, 0.0f, -15.5f});
    }
  }
  EXPECT_EQ(game.Round()->LiveEnemyCount(), 0);
  // If the round noticed the empty field a frame later, the step would still be Killing here.
  EXPECT_EQ(game.Round()->nowStepName, StepName_KillAndRunRound::BeforeClear);
  EXPECT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::LevelClear); }, 60 * 5));
}

TEST_F(KillAndRunRoundTest, TheMarkersStayHiddenUntilTheHintIsBoughtThenFollowTheLiveDevils) {
  marudo::KillAndRunRound& round = *game.Round();
  // Markers and devils are paired by index below, so the sizes must agree before the loops run.
  ASSERT_EQ(round.nowChasingUis.size(), round.nowEnemys.size());
  auto shown = [&](std::size_t i) { return round.nowChasingUis[i]->icon->gameObject().activeSelf(); };
  game.RunUntil([] { return false; }, 30);
  for (std::size_t i = 0; i < round.nowChasingUis.size(); ++i) EXPECT_FALSE(shown(i)) << i;

  // Calls the panel's success handler directly, which grants the hint without playing a rewarded
  // video.
  marudo::UIManager::Instance()->panel_boosterRV->WhenSuccessBoosterRV(marudo::RVTypeName::BoosterRv_KillAndRunHint);
  game.RunUntil([] { return false; }, 3);
  const engine::Camera& camera = *engine::Camera::main();
  for (std::size_t i = 0; i < round.nowChasingUis.size(); ++i) {
    ASSERT_TRUE(shown(i)) << i;
    const marudo::ChasingUi& marker = *round.nowChasingUis[i];
    EXPECT_EQ(marker.nowTarget.get(), &game.Devil(i));
    // The marker sits on the devil's head in screen pixels, clamped to the screen. For a head at x
    // = -40 the marker is expected at x = 0, so a devil out of view is still pointed at from the
    // edge.
    const engine::Vector3 head = camera.WorldToScreenPoint(game.Devil(i).GetComponent<marudo::Human>()->headTr()->position());
    const engine::Vector3 at = marker.transform().position();
    EXPECT_NEAR(at.x, engine::Mathf::Clamp(head.x, 0.0f, static_cast<float>(engine::Screen::width())), 1.0f) << i;
    EXPECT_NEAR(at.y, engine::Mathf::Clamp(head.y, 0.0f, static_cast<float>(engine::Screen::height())), 1.0f) << i;
  }

  game.SendAwayAllBut(0);
  game.PlaceDevil(0, game.NearPlayer(2.2f, 0.0f));
  game.Press();
  ASSERT_TRUE(game.RunUntil([&] { return game.IsDead(0); }, 120));
  game.RunUntil([] { return false; }, 2);
  // Only the fallen devil's marker goes; the others keep their index and stay visible.
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(shown(1));
}

// The clock is cut to 3 s so the time-over comes quickly, and no devil is touched.
TEST(KillAndRunTimeOver, TheHuntFailsWhenTheClockRunsOut) {
  KillAndRunGame game([](marudo::KillAndRunRound& round) { round.initialRemainedSec = 3; });
  ASSERT_TRUE(game.StartHunt());
  // The first tick comes as the hunt starts: 3 → 2, then two more seconds.
  EXPECT_EQ(game.Round()->nowRemainedSec, 2);
  EXPECT_EQ(game.Round()->ManualPanel()->timerTxt->text, "00 : 02");
  // At 60 frames a second, 100 frames are about 1.7 s, short of the 2 s left. The next 120 frames
  // take the total past it, so the two waits bound the failure from both sides.
  EXPECT_FALSE(game.RunUntil([&] { return game.InScene(SceneName::Fail); }, 100));
  EXPECT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::Fail); }, 60 * 2));
  EXPECT_GT(game.Round()->LiveEnemyCount(), 0);
  // The markers are removed with the end of the hunt, though their devils are still alive.
  EXPECT_TRUE(game.Round()->nowChasingUis.empty());
}

}  // namespace
}  // namespace killandruntest
