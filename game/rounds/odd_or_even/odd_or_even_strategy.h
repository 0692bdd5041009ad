#pragma once
// The bot's marbles: once the answer buttons are up it waits a human-like moment and taps
// one. With the rival's hand see-through (the booster bought) it counts the marbles it can see
// and answers right; otherwise it guesses, odd or even with even odds.
#include "game/common/round_strategy.h"

namespace marudo {

class OddOrEvenStrategy final : public IRoundStrategy {
 public:
  struct Settings {
    // Seconds from the buttons coming up to the tap, drawn uniformly per question; longer
    // than the buttons' pop-in, so the tap lands on a button that takes touches.
    float minThinkSeconds = 0.45f;
    float maxThinkSeconds = 1.2f;
  };

  OddOrEvenStrategy() = default;
  explicit OddOrEvenStrategy(Settings settings) : settings_(settings) {}

  void OnRoundStart(BotContext& context) override;
  void PlayFrame(BotContext& context) override;

 private:
  Settings settings_;
  // Simulated second at which the current question's tap is due; negative when none.
  double answerAt_ = -1.0;
  bool answered_ = false;
};

}  // namespace marudo
