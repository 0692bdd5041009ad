// The bot plays the shipped red-light stage headless, seeded: it clears and it fails, retries
// after a fail and moves on after a clear, and reports each decided stage in one line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/bot/bot.h"
#include "game/bot/bot_result.h"
#include "game/common/data_manager.h"
#include "tests/game/rounds/mugungwha/mugungwha_game.h"

namespace {

using marudo::BotResult;

TEST(BotResult, IsOneLineOfStageResultAttemptAndSeconds) {
  EXPECT_EQ((BotResult{.stage = marudo::StageName::Mugungwha, .cleared = true, .attempt = 1, .seconds = 23.456}).ToLine(),
            "stage=Mugungwha result=clear attempt=1 seconds=23.46");
  EXPECT_EQ((BotResult{.stage = marudo::StageName::Mugungwha, .cleared = false, .attempt = 3, .seconds = 100.0}).ToLine(),
            "stage=Mugungwha result=fail attempt=3 seconds=100.00");
}

struct SeededRun {
  std::vector<BotResult> results;
  int storedStageIndex = 0;
};

SeededRun PlayFor(std::uint32_t seed, double seconds) {
  mugungwhatest::MugungwhaGame game;
  engine::Random::InitState(static_cast<int>(seed));
  marudo::Bot& bot = marudo::Bot::Attach(game.world().scene(), game.world().script(), seed);
  bot.SetPrintResults(false);
  game.world().Seconds(seconds);
  return {bot.results(), marudo::DataManager::StageIndex_LOCAL()};
}

TEST(Bot, SeededHeadlessRunsClearAndFailAndKeepCount) {
  int clears = 0;
  int fails = 0;
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    const SeededRun run = PlayFor(seed, 75.0);
    ASSERT_FALSE(run.results.empty()) << "seed " << seed;
    int expectedAttempt = 1;
    int runClears = 0;
    double previous = 0.0;
    for (const BotResult& result : run.results) {
      EXPECT_EQ(result.stage, marudo::StageName::Mugungwha);
      EXPECT_EQ(result.attempt, expectedAttempt) << "seed " << seed << " at " << result.seconds;
      EXPECT_GT(result.seconds, previous);
      previous = result.seconds;
      expectedAttempt = result.cleared ? 1 : expectedAttempt + 1;
      runClears += result.cleared ? 1 : 0;
      clears += result.cleared ? 1 : 0;
      fails += result.cleared ? 0 : 1;
    }
    // Each clear but perhaps the last (still on its clear screen) has moved the stage on.
    EXPECT_GE(run.storedStageIndex, runClears - 1) << "seed " << seed;
    EXPECT_LE(run.storedStageIndex, runClears) << "seed " << seed;
  }
  EXPECT_GE(clears, 1);
  EXPECT_GE(fails, 1);
}

}  // namespace
