/*
 * Plays the round for the bot by turning the light banner's state into presses and releases of the
 * run input. Each frame it looks up the round, the player and the banner, holds while the banner
 * is anything but red, and on red draws one delay and lets go once it has passed. releaseAt_
 * carries that deadline from frame to frame.
 */
#include "game/rounds/mugungwha/mugungwha_strategy.h"

#include <memory>

#include "game/common/round_strategy_catalog.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/mugungwha/manual_panel_mugung_wha.h"
#include "game/rounds/mugungwha/mugungwha_round.h"
#include "game/rounds/mugungwha/participant_function_mugungwha.h"

namespace marudo {
namespace {

const RoundStrategyCatalog::Registration kBotStrategy{StageName::Mugungwha, [] { return std::make_unique<MugungwhaStrategy>(); }};

}  // namespace

void MugungwhaStrategy::OnRoundStart(BotContext& context) {
  releaseAt_ = -1.0;
  if (context.IsPressed()) context.Release();
}

void MugungwhaStrategy::PlayFrame(BotContext& context) {
  StageManager* stages = StageManager::Instance();
  MugungwhaRound* round = stages != nullptr ? stages->GetRound<MugungwhaRound>(StageName::Mugungwha) : nullptr;
  const ParticipantFunction_Mugungwha* player =
      round != nullptr && round->nowPlayer ? round->nowPlayer->GetComponent<ParticipantFunction_Mugungwha>() : nullptr;
  const ManualPanel_MugungWha* panel = round != nullptr ? round->ManualPanel() : nullptr;
  const LightTxtProgress* banner = panel != nullptr ? panel->lightTxtProgress.get() : nullptr;

  // Only a player in play takes the run input; anything else is a moment to let go.
  if (player == nullptr || banner == nullptr || player->nowParticipantState != ParticipantState::GamePlaying) {
    releaseAt_ = -1.0;
    if (context.IsPressed()) context.Release();
    return;
  }

  if (banner->nowLightTxtProgressStatus != LightTxtProgressStatusName::RedLight) {
    releaseAt_ = -1.0;
    if (!context.IsPressed()) context.Press();
    return;
  }
  if (!context.IsPressed()) return;
  // Drawn once and then kept: at second 20.0 a draw of 0.4 releases on the first frame at or after
  // 20.4. A fresh draw each frame would keep moving the deadline.
  if (releaseAt_ < 0.0) {
    releaseAt_ = context.Now() + context.Random().Range(settings_.minReactionSeconds, settings_.maxReactionSeconds);
  }
  if (context.Now() >= releaseAt_) context.Release();
}

}  // namespace marudo
