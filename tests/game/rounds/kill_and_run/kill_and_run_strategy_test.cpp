// The bot's kill and run through the shipped scene: with its attention on the hunt it clears,
// and a pause longer than the clock fails it.
#include <gtest/gtest.h>

#include <memory>

#include "game/bot/bot.h"
#include "game/rounds/kill_and_run/kill_and_run_strategy.h"
#include "tests/game/rounds/kill_and_run/kill_and_run_game.h"

namespace killandruntest {
namespace {

using marudo::KillAndRunStrategy;

// The settings decide whether the bot pauses, and cleared is the result that must follow from
// them.
struct BotCase {
  const char* name;
  KillAndRunStrategy::Settings settings;
  bool cleared;
};

// Only the pause is switched off; the other settings keep their defaults, so the clear is won with
// the bot's ordinary play.
KillAndRunStrategy::Settings Attentive() {
  KillAndRunStrategy::Settings settings;
  settings.pauseChance = 0.0f;
  return settings;
}

// A pause is certain, and equal minimum and maximum values leave nothing to chance: it starts at 1
// s and lasts 200 s, which outlasts the hunt's clock.
KillAndRunStrategy::Settings Distracted() {
  KillAndRunStrategy::Settings settings;
  settings.pauseChance = 1.0f;
  settings.minPauseStartSeconds = settings.maxPauseStartSeconds = 1.0f;
  settings.minPauseSeconds = settings.maxPauseSeconds = 200.0f;
  return settings;
}

class BotHunt : public ::testing::TestWithParam<BotCase> {};

// StartHunt is not called, as the bot drives the input script from launch on. Its strategy is set
// before the first frames run. The limit of 60 * 200 frames is 200 s, enough for the clock to run
// out, and the first result is the one checked.
TEST_P(BotHunt, TheBotClearsWhenAttentiveAndRunsOutOfTimeWhenItLooksAway) {
  KillAndRunGame game;
  marudo::Bot& bot = marudo::Bot::Attach(game.world().scene(), game.world().script(), 7);
  bot.SetPrintResults(false);
  bot.SetStrategy(marudo::StageName::KillAndRun, std::make_unique<KillAndRunStrategy>(GetParam().settings));
  ASSERT_TRUE(game.RunUntil([&] { return !bot.results().empty(); }, 60 * 200));
  EXPECT_EQ(bot.results().front().stage, marudo::StageName::KillAndRun);
  EXPECT_EQ(bot.results().front().cleared, GetParam().cleared);
}

INSTANTIATE_TEST_SUITE_P(KillAndRun, BotHunt,
                         ::testing::Values(BotCase{"Attentive", Attentive(), true}, BotCase{"Distracted", Distracted(), false}),
                         [](const ::testing::TestParamInfo<BotCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace killandruntest
