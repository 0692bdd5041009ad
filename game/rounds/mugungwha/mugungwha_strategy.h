#pragma once
// The bot's red light, green light: hold while the light banner is green, and let go when the
// doll starts to turn (the banner flips to red) after a human-like reaction time drawn per red
// light, so a slow reaction against a quick turn sometimes gets the bot shot.
#include "game/common/round_strategy.h"

namespace marudo {

class MugungwhaStrategy final : public IRoundStrategy {
 public:
  struct Settings {
    // Seconds between the turn starting and the release, drawn uniformly per red light. The
    // first check comes 0.7 to 2 s after the turn starts.
    float minReactionSeconds = 0.1f;
    float maxReactionSeconds = 1.2f;
  };

  MugungwhaStrategy() = default;
  explicit MugungwhaStrategy(Settings settings) : settings_(settings) {}

  void OnRoundStart(BotContext& context) override;
  void PlayFrame(BotContext& context) override;

 private:
  Settings settings_;
  // Simulated second at which the running red light's release is due; negative when none.
  double releaseAt_ = -1.0;
};

}  // namespace marudo
