#include "game/rounds/squid_battle/squid_battle_strategy.h"

#include <cmath>
#include <memory>

#include "engine/core/mathf.h"
#include "game/common/round_strategy_catalog.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/squid_battle/squid_battle_round.h"

namespace marudo {
namespace {

const RoundStrategyCatalog::Registration kBotStrategy{StageName::SquidBattle, [] { return std::make_unique<SquidBattleStrategy>(); }};

// A tap reaches the round two frames after the look that decided it (delivered on the next
// frame, where the gauge has moved once more): the bot leads by that much, and by half a frame
// more so that the frame it lands on is the one nearest its aim rather than the first past it.
constexpr double kTapLeadFrames = 2.5;

}  // namespace

void SquidBattleStrategy::OnRoundStart(BotContext& context) {
  ResetTurn();
  if (context.IsPressed()) context.Release();
}

void SquidBattleStrategy::ResetTurn() {
  turnSeen_ = false;
  tapped_ = false;
  lastPhase_ = -1.0f;
}

void SquidBattleStrategy::PlayFrame(BotContext& context) {
  StageManager* stages = StageManager::Instance();
  const SquidBattleRound* round = stages != nullptr ? stages->GetRound<SquidBattleRound>(StageName::SquidBattle) : nullptr;
  if (round == nullptr || round->nowStepName != StepName_SquidBattle::WaitStopGuage) {
    // Between turns: ready for the next swing.
    ResetTurn();
    return;
  }
  if (!turnSeen_) {
    turnSeen_ = true;
    timingError_ = context.Random().Range(-settings_.maxTimingErrorSeconds, settings_.maxTimingErrorSeconds);
  }
  if (tapped_) return;

  const float g = engine::Mathf::Clamp01(round->stopSinePerone);
  const float phase = std::acos(1.0f - 2.0f * g);
  const double now = context.Now();
  const float previous = lastPhase_;
  const double interval = now - lastLookAt_;
  lastPhase_ = phase;
  lastLookAt_ = now;
  if (previous < 0.0f || interval <= 0.0) return;

  if (phase < previous) {
    // Already on the way back (a long frame): tap at once, as a player who missed the moment.
    context.Tap();
    tapped_ = true;
    return;
  }
  const double pace = (phase - previous) / interval;  // radians per second
  const double aim = engine::Mathf::PI / 2.0 + pace * (static_cast<double>(timingError_) - kTapLeadFrames * interval);
  if (phase >= aim) {
    context.Tap();
    tapped_ = true;
  }
}

}  // namespace marudo
