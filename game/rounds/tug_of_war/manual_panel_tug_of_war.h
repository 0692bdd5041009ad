#pragma once
// The tug-of-war stage's tutorial panel: the objects of each step, the power gauge the pull
// loop starts and the three-two-one countdown.
#include "engine/core/ref.h"
#include "game/common/manual_panel.h"
#include "game/rounds/tug_of_war/step_name_tug_of_war.h"
#include "game/ui/counter_ui.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace marudo {

class ManualPanel_TugOfWar : public ManualPanel<StepName_TugOfWar> {
 public:
  engine::Ref<SimpleGaugeBar> tugGuageBar;
  // Its counters are the countdown images, index 3 down to 0 in the order they are shown.
  engine::Ref<CounterUi> counterUi;
};

}  // namespace marudo
