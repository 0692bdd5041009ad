/*
 * Reports the last camera plan index of the level-clear scene: 3 plans give 2, while an empty
 * list, a missing plan or no game manager gives -1.
 */
#include "game/flow/stage_plan.h"

#include "game/flow/game_manager.h"

namespace marudo {

int StagePlan::RelatedSceneCameraPlansMaxIndex() const {
  GameManager* manager = GameManager::Instance();
  if (manager == nullptr) return -1;
  manager->RegisterScenePlans();
  const ScenePlan* plan = manager->GetScenePlan(SceneName::LevelClear);
  return plan != nullptr ? static_cast<int>(plan->cameraPlans.size()) - 1 : -1;
}

}  // namespace marudo
