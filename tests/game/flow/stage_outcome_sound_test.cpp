// What a stage's outcome sounds like on the shipped scene with test rounds: the fanfare on the
// clear screen, a click and coins from its next button, the sting on the fail screen and one
// tick per digit of its countdown.
#include <gtest/gtest.h>

#include <string>

#include "game/common/game_sounds.h"
#include "tests/game/support/game_flow_test.h"

namespace gametest {
namespace {

using marudo::GameSoundName;
using marudo::GameSounds;
using marudo::SceneName;

using StageOutcomeSoundTest = GameFlowTest;

std::int64_t Plays(GameTestWorld& game, GameSoundName name) {
  return game.world().audio()->CountPlays(GameSounds::ResourcePath(name));
}

TEST_F(StageOutcomeSoundTest, AClearPlaysTheFanfareAndTheNextButtonClicksAndPaysInCoins) {
  GameTestWorld& game = MakeGame();
  ASSERT_TRUE(game.PlayTo(true));
  EXPECT_EQ(Plays(game, GameSoundName::ClearFanfare), 1);
  EXPECT_EQ(Plays(game, GameSoundName::FailSting), 0);
  EXPECT_EQ(Plays(game, GameSoundName::Coins), 0);

  const std::int64_t clicks = Plays(game, GameSoundName::ButtonClick);
  game.Tap(*game.scene().screens.nextButton);
  ASSERT_TRUE(game.InScene(SceneName::LevelClearAfter));
  EXPECT_EQ(Plays(game, GameSoundName::ButtonClick), clicks + 1);
  EXPECT_EQ(Plays(game, GameSoundName::Coins), 1);
}

TEST_F(StageOutcomeSoundTest, AFailPlaysTheStingAndTicksOncePerCountdownDigit) {
  GameTestWorld& game = MakeGame();
  ASSERT_TRUE(game.PlayTo(false));
  EXPECT_EQ(Plays(game, GameSoundName::FailSting), 1);
  EXPECT_EQ(Plays(game, GameSoundName::ClearFanfare), 0);
  game.world().Seconds(6.0);  // the whole countdown, 5 down to 1
  EXPECT_EQ(Plays(game, GameSoundName::CountdownTick), 5);
  EXPECT_EQ(Plays(game, GameSoundName::Coins), 0) << "nothing is paid on a fail";
}

}  // namespace
}  // namespace gametest
