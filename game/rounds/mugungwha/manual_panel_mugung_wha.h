#pragma once
// The red-light stage's tutorial panel: the objects of each step and the light banner.
#include "engine/core/ref.h"
#include "game/common/manual_panel.h"
#include "game/rounds/mugungwha/light_txt_progress.h"
#include "game/rounds/mugungwha/step_name_mugung_wha.h"

namespace marudo {

class ManualPanel_MugungWha : public ManualPanel<StepName_MugungWha> {
 public:
  engine::Ref<LightTxtProgress> lightTxtProgress;

  // Every step's objects hidden, the banner back to green.
  void InitializeManualPanel() override;
};

}  // namespace marudo
