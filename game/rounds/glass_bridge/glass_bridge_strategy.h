#pragma once
// The bot's glass bridge: for each rank, after a human-like pause while the camera settles,
// tap the pane that glows with the hint when the hint was bought, and otherwise a pane picked
// by a fair coin of the bot's own generator. It reads only what the screen shows (the panes'
// hint flag and where they are on screen), so without the hint it clears a bridge of n ranks
// one time in 2^n.
#include <vector>

#include "engine/core/vector2.h"
#include "game/common/round_strategy.h"

namespace marudo {

class FootHold;

class GlassBridgeStrategy final : public IRoundStrategy {
 public:
  struct Settings {
    // Seconds from a rank's turn to the tap, drawn uniformly per rank.
    float minThinkSeconds = 0.5f;
    float maxThinkSeconds = 1.2f;
    // Seconds before tapping again when a tap chose nothing (a pane hidden behind something).
    float retrySeconds = 0.8f;
  };

  GlassBridgeStrategy() = default;
  explicit GlassBridgeStrategy(Settings settings) : settings_(settings) {}

  void OnRoundStart(BotContext& context) override;
  void PlayFrame(BotContext& context) override;

  // Screen points over the pane to try, its centre first; empty when the pane is off screen.
  static std::vector<engine::Vector2> ScreenPointsOf(const FootHold& footHold);

 private:
  Settings settings_;
  // The rank being decided (-1: none), the pane chosen for it, the simulated second of the
  // next tap and how many taps it has had.
  int rankNumber_ = -1;
  int choiceIndex_ = 0;
  double tapAt_ = 0.0;
  int taps_ = 0;
};

}  // namespace marudo
