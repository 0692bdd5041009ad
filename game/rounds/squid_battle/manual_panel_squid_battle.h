#pragma once
// The squid battle's tutorial panel: the swinging power gauge with the damage it would deal,
// and the two fighters' hit-point gauges with their numbers.
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/common/manual_panel.h"
#include "game/rounds/squid_battle/step_name_squid_battle.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace marudo {

class ManualPanel_SquidBattle : public ManualPanel<StepName_SquidBattle> {
 public:
  engine::Ref<SimpleGaugeBar> powerGuageBar;
  engine::Ref<engine::Text> powerGaugeTxt;
  engine::Ref<engine::Text> rivalHpText;
  engine::Ref<engine::Text> playerHpText;
  engine::Ref<SimpleGaugeBar> playerHpGuageBar;
  engine::Ref<SimpleGaugeBar> rivalHpGuageBar;

  // Every step's objects hidden: the panel lives on across stages, and nothing of it shows
  // until the round's first step.
  void InitializeManualPanel() override;
};

}  // namespace marudo
