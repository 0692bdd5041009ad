/*
 * Plays the walk for the bot by reading the speed text and its colour off the panel, as a player
 * would, and holding or releasing the screen. OnRoundStart settles whether and when a careless
 * spell comes, and PlayFrame obeys that spell first and the reading second. Outside the Walking
 * step, or without a panel, it lets go.
 */
#include "game/rounds/secret_walking/secret_walking_strategy.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "game/common/round_strategy_catalog.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/secret_walking/manual_panel_secret_walking.h"
#include "game/rounds/secret_walking/secret_walking_round.h"

namespace marudo {
namespace {

const RoundStrategyCatalog::Registration kBotStrategy{StageName::SecretWalking,
                                                      [] { return std::make_unique<SecretWalkingStrategy>(); }};

// Sends only changes, so calling it every frame does not repeat a press or a release.
void Hold(BotContext& context, bool b) {
  if (b && !context.IsPressed()) context.Press();
  if (!b && context.IsPressed()) context.Release();
}

}  // namespace

void SecretWalkingStrategy::OnRoundStart(BotContext& context) {
  roundStart_ = context.Now();
  const bool lapse = context.Random().value() < settings_.lapseChance;
  // Drawn even when no lapse comes, so each round start takes the same draws.
  const float at = context.Random().Range(settings_.minLapseStart, settings_.maxLapseStart);
  lapseAt_ = lapse ? at : -1.0;
  Hold(context, false);
}

void SecretWalkingStrategy::PlayFrame(BotContext& context) {
  StageManager* stages = StageManager::Instance();
  const SecretWalkingRound* round = stages != nullptr ? stages->GetRound<SecretWalkingRound>(StageName::SecretWalking) : nullptr;
  const ManualPanel_SecretWalking* panel = round != nullptr ? round->ManualPanel() : nullptr;
  if (round == nullptr || panel == nullptr || !panel->speedTxt || round->nowStepName != StepName_SecretWalking::Walking) {
    Hold(context, false);
    return;
  }

  const double walked = context.Now() - roundStart_;
  // During a lapse the red warning is ignored, so the bot can be noticed.
  if (lapseAt_ >= 0.0 && walked >= lapseAt_ && walked < lapseAt_ + settings_.lapseSeconds) {
    Hold(context, true);
    return;
  }

  const int reading = std::atoi(panel->speedTxt->text.c_str());
  const bool red = panel->speedTxt->color == engine::Color::red;
  if (red || reading >= settings_.releaseAtReading) {
    Hold(context, false);
  } else if (reading <= settings_.pressAtReading) {
    Hold(context, true);
  }
}

}  // namespace marudo
