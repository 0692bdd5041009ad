#pragma once
// The glass-bridge stage's tutorial panel: the objects of each step.
#include "game/common/manual_panel.h"
#include "game/rounds/glass_bridge/step_name_glass_bridge.h"

namespace marudo {

class ManualPanel_GlassBridge : public ManualPanel<StepName_GlassBridge> {
 public:
  // Nothing to prepare: the panel's objects wait for the round's first step.
  void InitializeManualPanel() override {}
};

}  // namespace marudo
