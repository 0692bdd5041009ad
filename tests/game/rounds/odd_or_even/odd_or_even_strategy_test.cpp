// The bot's marbles, seeded: it guesses without the booster (some right, some wrong) and
// clears in the end; with the hand see-through it counts the marbles and is always right.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/bot/bot.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "tests/game/rounds/odd_or_even/odd_or_even_game.h"

namespace oddoreventest {
namespace {

using marudo::StepName_OddOrEven;

// Lets an attached bot play the marbles round by itself while the tests only run frames and tally
// the verdict steps that go by. The bot has to be attached before PlayQuestions, which sends no
// input of its own. One test sums guesses over several seeds; the other turns the booster on first
// and expects no wrong verdict.
struct Verdicts {
  int right = 0;
  int wrong = 0;
};

// Plays `questions` questions with the bot, counting its verdicts.
Verdicts PlayQuestions(OddOrEvenGame& game, int questions) {
  Verdicts verdicts;
  for (int i = 0; i < questions && !game.InScene(marudo::SceneName::LevelClear); ++i) {
    // The clear scene is part of the condition because the round may end instead of asking again,
    // and waiting for a verdict alone would then time out.
    if (!game.RunUntil([&] {
          return game.InScene(marudo::SceneName::LevelClear) || game.AtStep(StepName_OddOrEven::ComfirmResult_Correct) ||
                 game.AtStep(StepName_OddOrEven::ComfirmResult_Wrong);
        }, 600)) {
      ADD_FAILURE() << "the bot gave no answer to question " << i;
      break;
    }
    if (game.InScene(marudo::SceneName::LevelClear)) break;
    (game.AtStep(StepName_OddOrEven::ComfirmResult_Correct) ? verdicts.right : verdicts.wrong)++;
    // Waits until the verdict step is left, or the next pass would count the same verdict twice.
    // BeforeClear is included because no further question follows it.
    game.RunUntil([&] { return game.InScene(marudo::SceneName::LevelClear) || game.AtStep(StepName_OddOrEven::SelectOddOrEvenBefore) ||
                               game.AtStep(StepName_OddOrEven::BeforeClear); }, 600);
  }
  return verdicts;
}

TEST(OddOrEvenStrategy, GuessesWithoutTheBoosterAndClearsInTheEnd) {
  Verdicts total;
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    OddOrEvenGame game(static_cast<int>(seed));
    marudo::Bot& bot = marudo::Bot::Attach(game.world().scene(), game.world().script(), seed);
    bot.SetPrintResults(false);
    const Verdicts verdicts = PlayQuestions(game, 40);
    total.right += verdicts.right;
    total.wrong += verdicts.wrong;
    // The bot's result may arrive after the last counted question, so up to 10 s more is allowed.
    ASSERT_TRUE(game.RunUntil([&] { return !bot.results().empty(); }, 60 * 10)) << "seed " << seed;
    EXPECT_TRUE(bot.results().front().cleared) << "seed " << seed;
    EXPECT_EQ(bot.results().front().stage, marudo::StageName::OddOrEven);
  }
  EXPECT_GT(total.right, 0);
  EXPECT_GT(total.wrong, 0);
}

TEST(OddOrEvenStrategy, CountsTheMarblesThroughASeeThroughHandAndIsAlwaysRight) {
  OddOrEvenGame game(5);
  marudo::Bot& bot = marudo::Bot::Attach(game.world().scene(), game.world().script(), 5);
  bot.SetPrintResults(false);
  // The booster is applied to a round already in play, so the bot first has to get past the start
  // screen.
  ASSERT_TRUE(game.RunUntil([&] { return game.InScene(marudo::SceneName::InGame_OddOrEven); }, 600));
  game.scene().uiManager->panel_boosterRV->WhenSuccessBoosterRV(marudo::RVTypeName::BoosterRv_SeeTheMarbles);
  game.world().Frame();
  ASSERT_TRUE(game.HandIsSeeThrough());
  // Each right answer wins at least 3 marbles, so four of them reach 10 from an empty start and
  // ten questions are plenty.
  const Verdicts verdicts = PlayQuestions(game, 10);
  // Without this, a bot that never answered would also show zero wrong verdicts.
  EXPECT_GT(verdicts.right, 0);
  EXPECT_EQ(verdicts.wrong, 0);
  EXPECT_TRUE(game.RunUntil([&] { return game.InScene(marudo::SceneName::LevelClear); }, 60 * 10));
}

}  // namespace
}  // namespace oddoreventest
