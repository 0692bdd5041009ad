#pragma once
// The secret walking stage's tutorial panel: the speed gauge and the speed reading (0 to 130)
// the round writes every frame of the walk.
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/common/manual_panel.h"
#include "game/rounds/secret_walking/step_name_secret_walking.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace marudo {

class ManualPanel_SecretWalking : public ManualPanel<StepName_SecretWalking> {
 public:
  // Designer slot the round leaves alone: the walk has no time limit.
  engine::Ref<engine::Text> timerTxt;
  engine::Ref<SimpleGaugeBar> speedGaugeBar;
  engine::Ref<engine::Text> speedTxt;

  // Nothing: the round sets the gauge and the text when its stage is assembled.
  void InitializeManualPanel() override {}
};

}  // namespace marudo
