#pragma once
// The bot's kill and run: holds a drag from a fixed point towards the nearest live devil as
// it appears on screen, steering every frame, and lets go while the hammer swings so the next
// drag starts afresh. When the player stops making headway (against a wall) it drags sideways
// for a moment. Like a person, it sometimes puts the phone down: a seeded share of rounds has
// one long pause, which can run the clock out.
#include "engine/core/vector2.h"
#include "game/common/round_strategy.h"

namespace marudo {

class KillAndRunStrategy final : public IRoundStrategy {
 public:
  struct Settings {
    // Length of the held drag, screen pixels (beyond the round's dead zone).
    float dragPixels = 140.0f;
    // Chance per round of one pause, when it starts (seconds into the round) and how long.
    // The round comes once in eight stages, so a rarer lapse would leave its fail ending
    // unplayed through a long run.
    float pauseChance = 0.4f;
    float minPauseStartSeconds = 5.0f;
    float maxPauseStartSeconds = 40.0f;
    float minPauseSeconds = 60.0f;
    float maxPauseSeconds = 170.0f;
    // Seconds without headway before a sidestep, and how long the sidestep lasts.
    float stuckSeconds = 0.6f;
    float sidestepSeconds = 0.7f;
    // Less than this many world units in stuckSeconds counts as no headway.
    float headwayUnits = 1.0f;
  };

  KillAndRunStrategy() = default;
  explicit KillAndRunStrategy(Settings settings) : settings_(settings) {}

  void OnRoundStart(BotContext& context) override;
  void PlayFrame(BotContext& context) override;

 private:
  Settings settings_;
  double roundStart_ = 0.0;
  double pauseStart_ = -1.0;  // negative: no pause this round
  double pauseEnd_ = -1.0;
  double progressCheckAt_ = 0.0;
  double sidestepUntil_ = -1.0;
  float sidestepSign_ = 1.0f;
  float lastX_ = 0.0f;
  float lastZ_ = 0.0f;
};

}  // namespace marudo
