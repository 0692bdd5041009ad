// The bot's secret walking on the shipped scene: it reads the speed reading as a player sees
// it, holds up to its cruising band and lets go above it or when the reading turns red, and
// keeps holding through a lapse.
#include <gtest/gtest.h>

#include "engine/core/color.h"
#include "engine/core/random.h"
#include "game/rounds/secret_walking/secret_walking_strategy.h"
#include "tests/game/rounds/secret_walking/secret_walking_game.h"

namespace secretwalkingtest {
namespace {

class FakeBotContext final : public marudo::BotContext {
 public:
  double now = 0.0;
  bool pressed = false;
  double Now() const override { return now; }
  engine::RandomGenerator& Random() override { return random_; }
  bool IsPressed() const override { return pressed; }
  void Press() override { pressed = true; }
  void Release() override { pressed = false; }
  void Tap() override {}
  void TapAt(engine::Vector2) override {}
  void PressAt(engine::Vector2) override {}
  void MoveTo(engine::Vector2) override {}

 private:
  engine::RandomGenerator random_{7u};
};

class SecretWalkingStrategyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.StartWalk()); }
  // What the panel shows this frame, as the round would have left it.
  void Shows(const char* reading, const engine::Color& color) {
    game.SecretWalking()->ManualPanel()->speedTxt->text = reading;
    game.SecretWalking()->ManualPanel()->speedTxt->color = color;
  }

  SecretWalkingGame game;
  FakeBotContext context;
};

TEST_F(SecretWalkingStrategyTest, HoldsUpToTheCruisingBandAndLetsGoAboveItOrWhenNoticed) {
  marudo::SecretWalkingStrategy strategy({.lapseChance = 0.0f});
  strategy.OnRoundStart(context);
  Shows("0", engine::Color::white);
  strategy.PlayFrame(context);
  EXPECT_TRUE(context.pressed);
  Shows("80", engine::Color::white);
  strategy.PlayFrame(context);
  EXPECT_TRUE(context.pressed) << "inside the band the bot keeps what it does";
  Shows("90", engine::Color::white);
  strategy.PlayFrame(context);
  EXPECT_FALSE(context.pressed);
  Shows("80", engine::Color::white);
  strategy.PlayFrame(context);
  EXPECT_FALSE(context.pressed);
  Shows("65", engine::Color::white);
  strategy.PlayFrame(context);
  EXPECT_TRUE(context.pressed);
  Shows("65", engine::Color::red);
  strategy.PlayFrame(context);
  EXPECT_FALSE(context.pressed);
}

TEST_F(SecretWalkingStrategyTest, KeepsHoldingThroughALapseWhateverTheReading) {
  marudo::SecretWalkingStrategy strategy(
      {.lapseChance = 1.0f, .minLapseStart = 1.0f, .maxLapseStart = 1.0f, .lapseSeconds = 3.0f});
  strategy.OnRoundStart(context);
  context.now = 1.5;
  Shows("120", engine::Color::red);
  strategy.PlayFrame(context);
  EXPECT_TRUE(context.pressed);
  context.now = 4.5;
  strategy.PlayFrame(context);
  EXPECT_FALSE(context.pressed);
}

}  // namespace
}  // namespace secretwalkingtest
