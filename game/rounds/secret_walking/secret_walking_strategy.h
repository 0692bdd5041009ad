#pragma once
// The bot's secret walking: it watches the speed reading on the panel as a player would, holds
// until the reading climbs to a cruising band's top and lets go until it falls to the band's
// bottom, staying under the speed that gets it noticed; it lets go at once when the reading
// turns red. On some rounds (a seeded draw) it has a lapse: for a while it keeps holding
// whatever the reading says, which gets it noticed.
#include "game/common/round_strategy.h"

namespace marudo {

class SecretWalkingStrategy final : public IRoundStrategy {
 public:
  struct Settings {
    // The cruising band on the speed reading (0…130; noticed from 97.5).
    int releaseAtReading = 88;
    int pressAtReading = 70;
    // Share of rounds with a lapse, when it starts (seconds into the walk) and how long it lasts.
    float lapseChance = 0.3f;
    float minLapseStart = 2.0f;
    float maxLapseStart = 12.0f;
    float lapseSeconds = 5.0f;
  };

  SecretWalkingStrategy() = default;
  explicit SecretWalkingStrategy(Settings settings) : settings_(settings) {}

  void OnRoundStart(BotContext& context) override;
  void PlayFrame(BotContext& context) override;

 private:
  Settings settings_;
  double roundStart_ = 0.0;
  // Simulated seconds into the walk of the lapse; negative: no lapse this round.
  double lapseAt_ = -1.0;
};

}  // namespace marudo
