/*
 * Turns the LevelClear scene's camera count into its last index, so three cameras give 2.
 */
#include "game/common/stage_plan.h"

#include "game/common/scene_flow.h"

namespace marudo {

int StagePlan::RelatedSceneCameraPlansMaxIndex() const {
  SceneFlow* flow = SceneFlow::Instance();
  if (flow == nullptr) return -1;
  return flow->CameraPlanCount(SceneName::LevelClear) - 1;
}

}  // namespace marudo
