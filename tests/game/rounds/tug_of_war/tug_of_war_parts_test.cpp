// The tug-of-war stage's pieces on their own: designer-data faults refused at assembly with
// the field named, the teams' fall, and the bot's strategy at a fast and a slow finger.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/bot/bot.h"
#include "game/contestants/human.h"
#include "game/rounds/tug_of_war/tug_of_war_strategy.h"
#include "tests/game/rounds/tug_of_war/tug_of_war_game.h"

namespace tugofwartest {
namespace {

using marudo::TugOfWarRound;

// Tests the tug-of-war stage piece by piece. The data faults settle the shipped stage, break one
// field, run set-up again and read the log. The falls call Drop on the teams directly and compare
// the speed of the bodies a few frames later. The bot tests play with a fixed tapping rate until a
// first result is in, and a last one draws the rate through a stub context without any scene.
struct FaultCase {
  const char* name;
  // Applied to a stage that has been assembled soundly, so the one change it makes is the only
  // fault.
  std::function<void(TugOfWarRound&)> breakData;
  // Must match what MissingStageData answers exactly, dots included, and is also looked for in the
  // logged message.
  const char* field;
};

class TugOfWarStageDataFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TugOfWarStageDataFaults, AreReportedOnceAtAssemblyNamingTheField) {
  const FaultCase& c = GetParam();
  TugOfWarGame game;
  ASSERT_TRUE(game.Settle(marudo::SceneName::TapToStart));
  TugOfWarRound& round = *game.TugOfWarRound();
  c.breakData(round);
  // Drops whatever the first assembly logged, since the count below takes in every error and not
  // only the round's.
  game.world().log().Clear();
  round.InitializeRound();
  const std::vector<std::string> errors = game.world().log().Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The "no " in front and the ";" behind pin down the whole name: without the ";", a message
  // about player_Team.participants would also pass for player_Team.
  EXPECT_NE(errors[0].find(std::string("no ") + c.field + ";"), std::string::npos) << errors[0];
  EXPECT_EQ(round.MissingStageData(), c.field);
  // The rest still runs without a crash: the centre eases, nothing throws.
  game.world().Frames(3);
}

INSTANTIATE_TEST_SUITE_P(
    TugOfWar, TugOfWarStageDataFaults,
    ::testing::Values(FaultCase{"NoMovingCentre", [](TugOfWarRound& r) { r.teamCenterTr.reset(); }, "teamCenterTr"},
                      FaultCase{"NoPlayersTeam", [](TugOfWarRound& r) { r.player_Team.reset(); }, "player_Team"},
                      FaultCase{"NoDevilsTeam", [](TugOfWarRound& r) { r.enemy_Team.reset(); }, "enemy_Team"},
                      FaultCase{"PlayersTeamWithoutMembers", [](TugOfWarRound& r) { r.player_Team->participants.clear(); },
                                "player_Team.participants"},
                      FaultCase{"DevilsTeamWithoutMembers", [](TugOfWarRound& r) { r.enemy_Team->enemies.clear(); },
                                "enemy_Team.enemies"},
                      FaultCase{"TeamsSwapped", [](TugOfWarRound& r) { r.player_Team->isPlayerTeam = false; },
                                "player_Team.isPlayerTeam"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The counterpart of the fault table: with nothing broken, the missing field is an empty string
// and no error mentions the round.
TEST(TugOfWarStageData, TheShippedStageIsComplete) {
  TugOfWarGame game;
  ASSERT_TRUE(game.Settle(marudo::SceneName::TapToStart));
  EXPECT_EQ(game.TugOfWarRound()->MissingStageData(), "");
  EXPECT_FALSE(game.world().log().Contains(engine::LogType::Error, "TugOfWarRound"));
}

// Speed of each member's hips just after the fall starts.
std::vector<engine::Vector3> HipVelocities(const marudo::TugOfWarTeam& team) {
  std::vector<engine::Vector3> velocities;
  for (int i = 0; i < team.MemberCount(); ++i) {
    const auto parts = team.MemberBody(i)->GetComponentsInChildren<engine::Rigidbody>(true);
    // Takes the first rigidbody found under the member as its hips. front() needs at least one, so
    // each member must have a body with physics parts.
    velocities.push_back(parts.front()->velocity());
  }
  return velocities;
}

TEST(TugOfWarTeamFall, MembersFurtherDownTheListFlyFurtherAndHigherEachTowardsTheGap) {
  TugOfWarGame game;
  ASSERT_TRUE(game.Settle(marudo::SceneName::TapToStart));
  marudo::TugOfWarTeam& devils = *game.TugOfWarRound()->enemy_Team;
  marudo::TugOfWarTeam& team = *game.TugOfWarRound()->player_Team;
  // Drop is called directly, without playing a round, so both teams fall from their starting
  // stance.
  devils.Drop();
  team.Drop();
  // The speeds are read after a few frames, once physics has acted on the bodies, and before the
  // fall has gone far.
  game.world().Frames(3);
  const std::vector<engine::Vector3> flung = HipVelocities(devils);
  const std::vector<engine::Vector3> fallen = HipVelocities(team);
  ASSERT_GE(flung.size(), 2u);
  // The loop counts the devils but indexes both lists, so the player's team must have at least as
  // many members.
  for (std::size_t i = 0; i < flung.size(); ++i) {
    EXPECT_LT(flung[i].z, 0.0f) << i;  // the devils back towards the player's side
    EXPECT_GT(fallen[i].z, 0.0f) << i;
    EXPECT_GT(flung[i].y, 0.0f) << i;
  }
  // The devils fly towards negative z, so the faster member has the smaller value: -6 is further
  // than -4.
  EXPECT_LT(flung.back().z, flung.front().z);
  EXPECT_GT(flung.back().y, flung.front().y);
}

TEST(TugOfWarTeamFall, ATeamOfOneIsFlungLikeTheFirstMemberWithoutDividingByZero) {
  TugOfWarGame game;
  ASSERT_TRUE(game.Settle(marudo::SceneName::TapToStart));
  marudo::TugOfWarTeam& devils = *game.TugOfWarRound()->enemy_Team;
  // Keeps only the first member, the case in which a share worked out as index / (count - 1) would
  // be 0 / 0.
  devils.enemies.resize(1);
  devils.Drop();
  game.world().Frames(3);
  const engine::Vector3 hips = HipVelocities(devils).front();
  // In floating point 0 / 0 raises no error but gives NaN, which spreads into the velocity, so
  // each component is checked.
  EXPECT_TRUE(std::isfinite(hips.x) && std::isfinite(hips.y) && std::isfinite(hips.z));
  EXPECT_LT(hips.z, 0.0f);
}

// The bot on this stage alone with a fixed tapping rate: its first decided round.
marudo::BotResult FirstResult(float tapsPerSecond, std::uint32_t seed) {
  TugOfWarGame game;
  // Seeds the engine's shared generator, while the bot gets the same seed for its own. Both are
  // fixed so that a case plays out the same way on each run.
  engine::Random::InitState(static_cast<int>(seed));
  marudo::Bot& bot = marudo::Bot::Attach(game.world().scene(), game.world().script(), seed);
  bot.SetPrintResults(false);
  // Equal limits leave the rate nothing to vary between. The jitter stays on, so the taps are
  // still not perfectly even.
  bot.SetStrategy(marudo::StageName::TugOfWar,
                  std::make_unique<marudo::TugOfWarStrategy>(marudo::TugOfWarStrategy::Settings{
                      .minTapsPerSecond = tapsPerSecond, .maxTapsPerSecond = tapsPerSecond, .gapJitter = 0.3f}));
  // Gives up after 5400 frames, which is 90 seconds of game time. The caller then gets a default
  // BotResult instead of a read from an empty list.
  game.RunUntil([&] { return !bot.results().empty(); }, 60 * 90);
  return bot.results().empty() ? marudo::BotResult{} : bot.results().front();
}

struct FingerCase {
  const char* name;
  float tapsPerSecond;
  bool cleared;
};

class BotFinger : public ::testing::TestWithParam<FingerCase> {};

TEST_P(BotFinger, WinsWhenItOutTapsTheDrainAndLosesWhenItDoesNot) {
  const FingerCase& c = GetParam();
  const marudo::BotResult result = FirstResult(c.tapsPerSecond, 7u);
  EXPECT_EQ(result.stage, marudo::StageName::TugOfWar);
  EXPECT_EQ(result.cleared, c.cleared);
}

INSTANTIATE_TEST_SUITE_P(TugOfWar, BotFinger,
                         ::testing::Values(FingerCase{"FiveTapsASecondClears", 5.0f, true},
                                           FingerCase{"TwoTapsASecondFails", 2.0f, false}),
                         [](const ::testing::TestParamInfo<FingerCase>& info) { return std::string(info.param.name); });

TEST(TugOfWarBot, DrawsItsRateFromItsOwnSeededGenerator) {
  // Makes a new generator on each call, so two draws with one seed start from the same state.
  auto draw = [](std::uint32_t seed) {
    engine::RandomGenerator random(seed);
    // Only Random does anything here. The clock stands still and touches go nowhere, as the test
    // needs no more than the drawn rate.
    struct Context final : marudo::BotContext {
      explicit Context(engine::RandomGenerator& r) : random(r) {}
      double Now() const override { return 0.0; }
      engine::RandomGenerator& Random() override { return random; }
      bool IsPressed() const override { return false; }
      void Press() override {}
      void Release() override {}
      void Tap() override {}
      void TapAt(engine::Vector2) override {}
      void PressAt(engine::Vector2) override {}
      void MoveTo(engine::Vector2) override {}
      // Held by reference, so the generator must outlive the context; it is declared before it in
      // the lambda.
      engine::RandomGenerator& random;
    } context(random);
    marudo::TugOfWarStrategy strategy;
    strategy.OnRoundStart(context);
    return strategy.tapsPerSecond();
  };
  EXPECT_EQ(draw(3u), draw(3u));
  const marudo::TugOfWarStrategy::Settings settings;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    // Both ends of the range are allowed, and the limits come from the default settings, so the
    // test follows them if they are retuned.
    EXPECT_GE(draw(seed), settings.minTapsPerSecond);
    EXPECT_LE(draw(seed), settings.maxTapsPerSecond);
  }
}

}  // namespace
}  // namespace tugofwartest
