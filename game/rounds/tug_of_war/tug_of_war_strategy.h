#pragma once
// The bot's tug of war: once the countdown's last image ("GO") has shown, tap at a steady
// rate drawn per round, each gap jittered like a finger. The drain only lets the power rise
// above about three taps a second, so a slow draw sees the rope go the devils' way and loses.
#include "game/common/round_strategy.h"

namespace marudo {

class TugOfWarStrategy final : public IRoundStrategy {
 public:
  struct Settings {
    // Taps per second, drawn uniformly per round.
    float minTapsPerSecond = 2.4f;
    float maxTapsPerSecond = 6.5f;
    // Each gap between taps is the mean gap times 1 ± this share, drawn per tap.
    float gapJitter = 0.3f;
  };

  TugOfWarStrategy() = default;
  explicit TugOfWarStrategy(Settings settings) : settings_(settings) {}

  void OnRoundStart(BotContext& context) override;
  void PlayFrame(BotContext& context) override;

  float tapsPerSecond() const { return tapsPerSecond_; }

 private:
  Settings settings_;
  float tapsPerSecond_ = 0.0f;
  bool sawGo_ = false;
  // Simulated second of the next tap; negative until the first.
  double nextTapAt_ = -1.0;
};

}  // namespace marudo
