#pragma once
// Plays the game unattended (--autoplay): taps to start, plays each round with that round's
// strategy, presses the next button on the clear screen and retry on the fail screen. It only
// reads public state (the scene, the rounds' fields, the screens' buttons) and acts through
// scripted input, exactly as a finger would, so everything it does could be done by hand.
// Every decided stage is printed as one line on stdout (BotResult::ToLine).
//
//   marudo::Bot::Attach(host.scene(), host.scriptedInput(), seed);
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/vector2.h"
#include "engine/input/scripted_input_source.h"
#include "game/bot/bot_result.h"
#include "game/common/round_strategy.h"
#include "game/common/scene_name.h"
#include "game/common/stage_name.h"
#include "game/flow/game_manager.h"

namespace marudo {

class Bot : public engine::MonoBehaviour, private BotContext {
 public:
  // Seconds between two taps while a screen waits for one (a tap during a fade is lost).
  static constexpr double kTapIntervalSeconds = 0.5;
  // Share of stages whose booster offer the bot takes, and of rewarded videos it closes
  // before the reward (a player who loses patience).
  static constexpr float kBoosterOfferShare = 0.4f;
  static constexpr float kRewardedImpatienceShare = 0.1f;
  // Share of fail screens on which the bot buys the skip with a rewarded video.
  static constexpr float kSkipOfferShare = 0.5f;
  // Seconds the bot reads the fail screen before it taps the skip.
  static constexpr double kSkipReadSeconds = 1.5;

  // A new object "Bot" in the scene carrying a bot that feeds `input`, with a fresh strategy
  // of every round in the RoundStrategyCatalog. The input source must outlive the bot.
  static Bot& Attach(engine::Scene& scene, engine::ScriptedInputSource& input, std::uint32_t seed = 1);

  void SetInput(engine::ScriptedInputSource& input) { input_ = &input; }
  void SetSeed(std::uint32_t seed) {
    random_.InitState(static_cast<int>(seed));
    adRandom_.InitState(static_cast<int>(seed ^ 0x5a17u));
  }
  // Replaces the stage's strategy.
  void SetStrategy(StageName stage, std::unique_ptr<IRoundStrategy> strategy);
  // Whether result lines go to stdout (on by default).
  void SetPrintResults(bool print) { printResults_ = print; }

  const std::vector<BotResult>& results() const { return results_; }
  int ClearCount() const;
  int FailCount() const;

 protected:
  void Update() override;

 private:
  // BotContext
  double Now() const override;
  engine::RandomGenerator& Random() override { return random_; }
  bool IsPressed() const override;
  void Press() override;
  void Release() override;
  void Tap() override;
  void PressAt(engine::Vector2 screenPoint) override;
  void MoveTo(engine::Vector2 screenPoint) override;
  void TapAt(engine::Vector2 screenPoint) override;

  GameManager* Game();
  void OnSceneEntered(SceneName scene);
  void RecordResult(bool cleared);
  // Taps at the point no more often than kTapIntervalSeconds.
  void TapAtIntervals(engine::Vector2 screenPoint);
  engine::Vector2 FreeScreenPoint() const;
  std::optional<engine::Vector2> NextButtonPoint() const;
  std::optional<engine::Vector2> RetryButtonPoint() const;
  std::optional<engine::Vector2> BoosterOfferPoint() const;
  std::optional<engine::Vector2> SkipButtonPoint() const;
  // A full-screen ad is up: watch it, then close it as a player would. False when none is.
  bool WatchAd();

  engine::ScriptedInputSource* input_ = nullptr;
  engine::Ref<GameManager> game_;
  engine::RandomGenerator random_{1u};
  std::map<StageName, std::unique_ptr<IRoundStrategy>> strategies_;
  std::vector<BotResult> results_;
  std::optional<SceneName> lastScene_;
  double lastTapAt_ = -1.0e9;
  bool printResults_ = true;
  // The ad being watched: when the bot closes it (real seconds after it opened).
  // Its own draws, so taking offers and watching ads leave the rounds' draws as they were.
  engine::RandomGenerator adRandom_{2u};
  engine::Ref<engine::Object> watchedAd_;
  double closeAdAfter_ = 0.0;
  bool boosterDecided_ = false;
  bool skipDecided_ = false;
  bool skipChosen_ = false;
  double failEnteredAt_ = 0.0;
};

}  // namespace marudo
