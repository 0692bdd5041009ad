// The bot's squid battle, seeded: it taps at the middle of the swing as it reads it off the
// gauge, off by its timing error, so a steady hand wins every duel and a shaky one loses some.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/random.h"
#include "game/bot/bot.h"
#include "game/rounds/squid_battle/squid_battle_strategy.h"
#include "tests/game/rounds/squid_battle/squid_battle_game.h"

namespace squidbattletest {
namespace {

using marudo::SquidBattleStrategy;

marudo::Bot& AttachBot(SquidBattleGame& game, float maxTimingErrorSeconds, int seed = 1) {
  engine::Random::InitState(seed);
  marudo::Bot& bot = marudo::Bot::Attach(game.world().scene(), game.world().script(), static_cast<std::uint32_t>(seed));
  bot.SetPrintResults(false);
  bot.SetStrategy(marudo::StageName::SquidBattle,
                  std::make_unique<SquidBattleStrategy>(SquidBattleStrategy::Settings{.maxTimingErrorSeconds = maxTimingErrorSeconds}));
  return bot;
}

TEST(SquidBattleStrategy, WithoutTimingErrorStopsTheGaugeAtItsMiddle) {
  SquidBattleGame game;
  AttachBot(game, 0.0f);
  for (int turn = 0; turn < 2; ++turn) {
    const float before = turn == 0 ? 100.0f : game.Battle()->rivalHp;
    ASSERT_TRUE(game.RunUntil([&] { return game.Battle() != nullptr && game.Battle()->rivalHp < before; }, 60 * 20)) << turn;
    // Within half a frame's step of the middle (at most 0.05 rad at the fastest swing): the
    // blow is all but the full 40.
    EXPECT_NEAR(game.Battle()->stopSinePerone, 0.5f, 0.026f) << turn;
    EXPECT_GT(before - game.Battle()->rivalHp, 36.5f) << turn;
  }
}

struct ShakeCase {
  const char* name;
  float maxTimingErrorSeconds;
  bool losesSome;
};

class SquidBattleByTimingError : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(SquidBattleByTimingError, TheBotLosesDuelsOnlyWhenItsTapsStrayFarFromTheMiddle) {
  const ShakeCase& c = GetParam();
  SquidBattleGame game;
  marudo::Bot& bot = AttachBot(game, c.maxTimingErrorSeconds, 2);
  game.world().Seconds(100.0);
  ASSERT_GE(bot.results().size(), 3u);
  EXPECT_EQ(bot.FailCount() > 0, c.losesSome) << bot.ClearCount() << " clears, " << bot.FailCount() << " fails";
}

INSTANTIATE_TEST_SUITE_P(SquidBattle, SquidBattleByTimingError,
                         ::testing::Values(ShakeCase{"SteadyHandWinsEveryDuel", 0.0f, false},
                                           ShakeCase{"ShakyHandLosesSome", 0.35f, true}),
                         [](const ::testing::TestParamInfo<ShakeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace squidbattletest
