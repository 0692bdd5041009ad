/*
 * Finds the scene plan above a camera plan, reads the manager's dynamic field-of-view switch and
 * copies the plan's placement to the main camera.
 */
#include "game/flow/camera_plan.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_plan.h"

namespace marudo {

ScenePlan* CameraPlan::ParentScenePlan() const {
  for (engine::Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (auto* plan = t->gameObject().GetComponent<ScenePlan>()) return plan;
  }
  return nullptr;
}

bool CameraPlan::UsingDynamicFov() const {
  GameManager* manager = GameManager::Instance();
  return manager != nullptr && manager->useDynamicFov;
}

void CameraPlan::PreviewCameraPlan() const {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  camera->transform().SetPosition(transform().position());
  // Local rotation, as in GameManager::CameraStep, so the preview matches play even under a
  // rotated parent.
  camera->transform().SetRotation(transform().localRotation());
}

}  // namespace marudo
