#pragma once
// The bot's dalgona: picks a shape, then traces the outline with the needle, always heading
// for the nearest outline piece still in place at a steady hand's speed, so the outline
// wears away while the shape is only grazed. On some rounds (a seeded draw) the hand slips
// into the shape and rests there until a piece of it breaks, so the round is lost.
#include <optional>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "game/common/round_strategy.h"

namespace marudo {

class DalgonaRound;

class DalgonaStrategy final : public IRoundStrategy {
 public:
  struct Settings {
    // Seconds the shape buttons are looked at before one is chosen.
    float lookSeconds = 0.8f;
    // World units per second the aimed point travels along the outline.
    float traceSpeed = 0.35f;
    // Chance per round that the hand slips, and when in the tracing it may (seconds).
    float slipChance = 0.3f;
    float minSlipSeconds = 1.0f;
    float maxSlipSeconds = 4.0f;
  };

  DalgonaStrategy() = default;
  explicit DalgonaStrategy(Settings settings) : settings_(settings) {}

  void OnRoundStart(BotContext& context) override;
  void PlayFrame(BotContext& context) override;

 private:
  void ChooseShape(BotContext& context, DalgonaRound& round);
  void Trace(BotContext& context, DalgonaRound& round);
  // The world point the bot wants the needle over this frame.
  engine::Vector3 NextAim(BotContext& context, const DalgonaRound& round);

  Settings settings_;
  double selectSeenAt_ = -1.0;
  double carvingSince_ = -1.0;
  double lastFrameAt_ = -1.0;
  bool slips_ = false;
  double slipAt_ = 0.0;
  std::optional<engine::Vector3> aim_;
  std::optional<engine::Vector3> slipPoint_;
  // Where the finger last went down, until the round has taken it as its touch-down.
  std::optional<engine::Vector2> pressedAt_;
};

}  // namespace marudo
