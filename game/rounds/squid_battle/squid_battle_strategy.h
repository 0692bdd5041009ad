#pragma once
// The bot's squid battle: it watches the power gauge swing up on its first stroke, reads the
// swing's pace from two looks at it, and taps when it judges the gauge at the middle, off by
// a timing error drawn per turn. A small error lands heavy blows; the rare large ones on a
// fast swing land weak ones, so the devil wins now and then.
#include "game/common/round_strategy.h"

namespace marudo {

class SquidBattleStrategy final : public IRoundStrategy {
 public:
  struct Settings {
    // The tap comes this many seconds early or late at most, drawn uniformly per turn.
    float maxTimingErrorSeconds = 0.14f;
  };

  SquidBattleStrategy() = default;
  explicit SquidBattleStrategy(Settings settings) : settings_(settings) {}

  void OnRoundStart(BotContext& context) override;
  void PlayFrame(BotContext& context) override;

 private:
  void ResetTurn();

  Settings settings_;
  bool turnSeen_ = false;
  bool tapped_ = false;
  float timingError_ = 0.0f;
  // The gauge's phase (radians, 0 at the left edge, π at the right) at the last look, and when.
  float lastPhase_ = -1.0f;
  double lastLookAt_ = 0.0;
};

}  // namespace marudo
