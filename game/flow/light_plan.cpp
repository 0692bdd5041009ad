/*
 * Gives the main light this plan's local rotation and touches nothing else; without a manager or
 * light it does nothing.
 */
#include "game/flow/light_plan.h"

#include "game/flow/game_manager.h"

namespace marudo {

void LightPlan::PreviewCameraPlan() const {
  GameManager* manager = GameManager::Instance();
  if (manager == nullptr || !manager->mainLight) return;
  manager->mainLight->transform().SetLocalRotation(transform().localRotation());
}

}  // namespace marudo
