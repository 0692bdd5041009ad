#pragma once
// The stage list: play order, which stage follows which, assembly of the current stage from
// its template, and access to the live round and tutorial panel. Only the stage assembled
// last is alive.
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "game/common/round.h"
#include "game/common/scene_singleton.h"
#include "game/common/stage_containers.h"
#include "game/common/stage_name.h"
#include "game/common/stage_plan.h"

namespace marudo {

class StageManager : public StageContainers, public SceneSingleton<StageManager> {
 public:
  using SceneSingleton<StageManager>::Instance;
  using SceneSingleton<StageManager>::SingletonMissingMessage;

  bool useTestStage = false;  // forced off when the object is created
  StageName testStageName = StageName::None;
  std::vector<StageName> stageNameList;  // the play order; wraps after the last
  // Containers the rounds fill at run time; emptied at every Initialize scene.
  engine::Ref<engine::Transform> notImprotantEnv;
  engine::Ref<engine::Transform> stageEnv;
  engine::Transform* NotImportantEnv() const override { return notImprotantEnv.get(); }
  engine::Prefab participantTemplate;
  engine::Prefab devilTemplate;
  std::shared_ptr<engine::Material> mat_dalgonaPiece_Outside;
  std::shared_ptr<engine::Material> mat_dalgonaPiece_Inside;
  std::shared_ptr<engine::Material> mat_dalgonaPiece_Line;
  engine::Prefab chasingUITemplate;
  engine::Prefab footHoldBreakTemplate;
  engine::Prefab footHoldTemplate;
  StageName nowStageName = StageName::None;
  std::vector<StagePlan> stagePlans;

  // First match, or null. The pointer is valid until stagePlans changes.
  StagePlan* GetStagePlan(StageName stageName);
  StagePlan* GetStagePlan(std::string_view uniqueStr);
  // The entry after the cleared stage in stageNameList, wrapping; the first entry when the
  // cleared stage is not listed. Null (logged) for an empty list or an unplanned entry.
  StagePlan* GetNextStagePlan(StageName clearedStageName);

  // Destroys every live stage copy, makes a fresh one of the stage and sets up its round,
  // tutorial panel, progress gauge and booster offer. A stage without a plan is logged and
  // nothing is assembled.
  void ConsistStage(StageName stageName);

  // The round on the live copy of that stage, or null when it is not assembled. The typed
  // form gives a round class its own fields: GetRound<MugungwhaRound>(StageName::Mugungwha).
  RoundBase* GetRound(StageName stageName);
  template <class TRound>
  TRound* GetRound(StageName stageName) {
    return dynamic_cast<TRound*>(GetRound(stageName));
  }
  // The panel component on that stage's tutorial panel object, or null.
  ManualPanelBase* GetManualPanel(StageName stageName);
  template <class TPanel>
  TPanel* GetManualPanel(StageName stageName) {
    return dynamic_cast<TPanel*>(GetManualPanel(stageName));
  }

  // The clear celebration: 8 success pulses, 0.15 s apart.
  void VibrationPatternPlay();

 protected:
  void Awake() override { useTestStage = false; }

 private:
  engine::Routine VibrationPatternRoutine(int count, float delaySeconds);
};

}  // namespace marudo
