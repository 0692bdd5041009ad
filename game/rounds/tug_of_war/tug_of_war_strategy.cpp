#include "game/rounds/tug_of_war/tug_of_war_strategy.h"

#include <memory>

#include "game/common/round_strategy_catalog.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/tug_of_war/manual_panel_tug_of_war.h"
#include "game/rounds/tug_of_war/tug_of_war_round.h"

namespace marudo {
namespace {

const RoundStrategyCatalog::Registration kBotStrategy{StageName::TugOfWar, [] { return std::make_unique<TugOfWarStrategy>(); }};

// The last countdown image is up when it has unfolded past half its height.
bool GoIsShown(const TugOfWarRound& round) {
  const ManualPanel_TugOfWar* panel = round.ManualPanel();
  const CounterUi* counter = panel != nullptr ? panel->counterUi.get() : nullptr;
  if (counter == nullptr || counter->counters.empty() || !counter->counters.front()) return false;
  return counter->counters.front()->transform().localScale().y > 0.5f;
}

}  // namespace

void TugOfWarStrategy::OnRoundStart(BotContext& context) {
  tapsPerSecond_ = context.Random().Range(settings_.minTapsPerSecond, settings_.maxTapsPerSecond);
  sawGo_ = false;
  nextTapAt_ = -1.0;
  if (context.IsPressed()) context.Release();
}

void TugOfWarStrategy::PlayFrame(BotContext& context) {
  StageManager* stages = StageManager::Instance();
  const TugOfWarRound* round = stages != nullptr ? stages->GetRound<TugOfWarRound>(StageName::TugOfWar) : nullptr;
  if (round == nullptr || round->nowStepName != StepName_TugOfWar::Playing) {
    if (context.IsPressed()) context.Release();
    return;
  }
  if (!sawGo_) {
    sawGo_ = GoIsShown(*round);
    if (!sawGo_) return;
    nextTapAt_ = context.Now();
  }
  if (context.Now() < nextTapAt_) return;
  context.Tap();
  const float jitter = context.Random().Range(1.0f - settings_.gapJitter, 1.0f + settings_.gapJitter);
  nextTapAt_ += jitter / tapsPerSecond_;
  // A long stall (the game paused for a video) does not turn into a burst of catch-up taps.
  if (nextTapAt_ < context.Now()) nextTapAt_ = context.Now();
}

}  // namespace marudo
