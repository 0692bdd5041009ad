#pragma once
// The in-round progress gauge. Reset and hidden at every stage assembly; rounds show it and
// drive its gauge's targetPerone.
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace marudo {

struct StagePlan;

class ProgressBarSet : public engine::MonoBehaviour {
 public:
  engine::Ref<SimpleGaugeBar> gaugeBar;

  // Gauge to 0 at once, the stage's colours and fill picture, then hidden.
  void InitializeProgressBarSet(const StagePlan& stagePlan);
};

}  // namespace marudo
