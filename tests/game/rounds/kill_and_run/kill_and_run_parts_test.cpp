// The round's pure parts (the drag's yaw, the timer text) and the stage data faults it
// reports when it is assembled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "tests/game/rounds/kill_and_run/kill_and_run_game.h"
#include "tests/support/log_capture.h"

namespace killandruntest {
namespace {

using marudo::KillAndRunRound;
using marudo::SceneName;

// Drags use screen axes with y pointing up, and yaws are degrees clockwise from up, so a drag to
// the left has a negative yaw.
struct AngleCase {
  const char* name;
  engine::Vector2 drag;
  float yaw;
};

class DragYaw : public ::testing::TestWithParam<AngleCase> {};

// The zero-length drag would turn a plain division by the length into NaN. The separate NaN check
// makes that failure readable before the comparison reports it.
TEST_P(DragYaw, UpIsZeroRightIsPlusNinetyLeftMinusNinetyDownHalfATurnAndBetweenFollowsTheCosine) {
  const AngleCase& c = GetParam();
  const float yaw = KillAndRunRound::GetMouseAngle180(c.drag);
  EXPECT_FALSE(std::isnan(yaw));
  EXPECT_NEAR(yaw, c.yaw, 1e-3f);
}

// Except for the drag of no length, the expected yaws fit 90 * (1 - y / length), negated unless x
// is above zero. For {20, 20} that is 90 * (1 - 0.7071) = 26.36, not the geometric 45. Straight
// down gives a size of 180, and its sign flips to plus with the slightest x to the right, hence
// the pair of down cases.
INSTANTIATE_TEST_SUITE_P(KillAndRun, DragYaw,
                         ::testing::Values(AngleCase{"Up", {0.0f, 50.0f}, 0.0f}, AngleCase{"Right", {30.0f, 0.0f}, 90.0f},
                                           AngleCase{"Left", {-30.0f, 0.0f}, -90.0f}, AngleCase{"DownLeansLeft", {0.0f, -40.0f}, -180.0f},
                                           AngleCase{"DownRight", {1e-3f, -40.0f}, 180.0f}, AngleCase{"UpRightFollowsTheCosine", {20.0f, 20.0f}, 26.360390f},
                                           AngleCase{"NoLength", {0.0f, 0.0f}, 0.0f}),
                         [](const ::testing::TestParamInfo<AngleCase>& info) { return std::string(info.param.name); });

struct TimerCase {
  const char* name;
  int sec;
  const char* text;
};

class TimerText : public ::testing::TestWithParam<TimerCase> {};

// Whole hours are dropped, not carried into the minutes: 3605 s is one hour and 5 s, so it reads
// "00 : 05".
TEST_P(TimerText, ShowsMinutesAndSecondsOfTheHourWithTwoDigitsEach) {
  EXPECT_EQ(KillAndRunRound::TimerString(GetParam().sec), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(KillAndRun, TimerText,
                         ::testing::Values(TimerCase{"Default", 180, "03 : 00"}, TimerCase{"LastSeconds", 9, "00 : 09"},
                                           TimerCase{"Zero", 0, "00 : 00"}, TimerCase{"PastAnHour", 3605, "00 : 05"},
                                           TimerCase{"Negative", -1, ""}),
                         [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

// A designer fault in the stage template: the error that names it at assembly, and how the
// hunt then ends.
struct FaultCase {
  const char* name;
  // Runs on every copy of the stage template before the round is set up, so the round meets the
  // fault during its own assembly.
  RoundEdit edit;
  // The text that must directly follow "KillAndRunRound: " in the error message.
  const char* field;
  SceneName outcome;
};

class StageDataFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StageDataFault, IsReportedOnceNamingTheFieldAndTheHuntEndsAtOnce) {
  const FaultCase& c = GetParam();
  // The capture has to exist before the game, because the fault is logged while the stage is being
  // assembled.
  testsupport::LogCapture log;
  KillAndRunGame game(c.edit);
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  game.Tap(gametest::GameTestWorld::kFreeSpot);
  // Counts messages, not mentions, so a second report of the same field fails the test while
  // unrelated errors do not.
  int naming = 0;
  for (const std::string& message : log.Messages(engine::LogType::Error)) {
    if (message.find(std::string("KillAndRunRound: ") + c.field) != std::string::npos) ++naming;
  }
  EXPECT_EQ(naming, 1);
  // Its first frame decides it; the clear performance then takes 3.5 s.
  EXPECT_TRUE(game.RunUntil([&] { return game.InScene(c.outcome); }, 60 * 4));
}

// Cutting spawnTrs to one entry leaves a player and no devils, so nothing is left to kill and the
// hunt is cleared. With the devils in place but no time on the clock, it fails instead.
INSTANTIATE_TEST_SUITE_P(
    KillAndRun, StageDataFault,
    ::testing::Values(FaultCase{"NoDevils", [](KillAndRunRound& round) { round.spawnTrs.resize(1); }, "spawnTrs", SceneName::LevelClear},
                      FaultCase{"NoTime", [](KillAndRunRound& round) { round.initialRemainedSec = 0; }, "initialRemainedSec",
                                SceneName::Fail},
                      FaultCase{"NegativeTime", [](KillAndRunRound& round) { round.initialRemainedSec = -5; }, "initialRemainedSec",
                                SceneName::Fail}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// With no player, Player() would dereference null, so the test reads the round's nowPlayer
// directly. No devil was spawned either, which is why the hunt still ends in a clear.
TEST(StageDataFault, NoAnchorsAtAllLeavesNoPlayerAndStillEndsTheHunt) {
  testsupport::LogCapture log;
  KillAndRunGame game([](KillAndRunRound& round) { round.spawnTrs.clear(); });
  ASSERT_TRUE(game.StartHunt());
  EXPECT_EQ(game.Round()->nowPlayer.get(), nullptr);
  EXPECT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::LevelClear); }, 60 * 4));
}

}  // namespace
}  // namespace killandruntest
