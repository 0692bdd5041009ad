#pragma once
// How the bot plays one kind of round. The bot calls its stage's strategy once per frame while
// that stage's in-game scene is current; the strategy reads the round's public state and
// presses or releases through the context, never calling into the round.
#include "engine/core/random.h"
#include "engine/core/vector2.h"

namespace marudo {

class BotContext {
 public:
  virtual ~BotContext() = default;
  // Simulated seconds since the program started.
  virtual double Now() const = 0;
  // The bot's own draws, seeded with the bot, so that its choices repeat for a seed without
  // taking numbers from the game's generator.
  virtual engine::RandomGenerator& Random() = 0;
  // The primary pointer, at a screen point over no UI element.
  virtual bool IsPressed() const = 0;
  virtual void Press() = 0;
  virtual void Release() = 0;
  virtual void Tap() = 0;
  // A drag as a finger makes it: down at a screen point, then moved while held.
  virtual void PressAt(engine::Vector2 screenPoint) = 0;
  virtual void MoveTo(engine::Vector2 screenPoint) = 0;
};

class IRoundStrategy {
 public:
  virtual ~IRoundStrategy() = default;
  // The stage's in-game scene has just begun (a fresh round).
  virtual void OnRoundStart(BotContext& context) { (void)context; }
  virtual void PlayFrame(BotContext& context) = 0;
};

}  // namespace marudo
