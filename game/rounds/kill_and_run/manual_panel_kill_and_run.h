#pragma once
// The kill-and-run stage's tutorial panel: the objects of each step, the live-devil count,
// the timer and the parent the chase markers are made under.
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/common/manual_panel.h"
#include "game/rounds/kill_and_run/step_name_kill_and_run_round.h"

namespace marudo {

class ManualPanel_KillAndRun : public ManualPanel<StepName_KillAndRunRound> {
 public:
  engine::Ref<engine::Text> liveEnemyCountTxt;
  engine::Ref<engine::Text> timerTxt;
  engine::Ref<engine::Transform> chasingUiParent;

  // Nothing to prepare: the round fills the texts and the markers at every assembly.
  void InitializeManualPanel() override {}
};

}  // namespace marudo
