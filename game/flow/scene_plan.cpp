/*
 * Keeps a scene's camera list in step with its child objects and holds the authoring operations
 * for cameras, lights and panels. The children are the source and cameraPlans is derived from
 * them, so a camera is created as a child first and listed by the refresh that follows.
 */
#include "game/flow/scene_plan.h"

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/simple_anim_parent.h"

namespace marudo {

CameraPlan* ScenePlan::NowCameraPlan() const {
  if (cameraPlans.empty()) return nullptr;
  const int last = static_cast<int>(cameraPlans.size()) - 1;
  // With three cameras, index 5 gives 2 and index -1 gives 0. The empty check has to come first,
  // because last would be -1 and clamp needs its low bound not above the high one.
  const int index = std::clamp(nowCameraIndex, 0, last);
  return cameraPlans[static_cast<std::size_t>(index)].get();
}

void ScenePlan::InitializeThisScenePlan() {
  nowCameraIndex = 0;
  accumTime = 0.0f;
}

void ScenePlan::RefreshCameraPlans() {
  cameraPlans.clear();
  for (engine::Transform* child : transform().children()) {
    // Children without a CameraPlan, such as lights, are passed over.
    if (auto* plan = child->gameObject().GetComponent<CameraPlan>()) cameraPlans.emplace_back(plan);
  }
  std::erase_if(sceneObjects, [](const engine::Ref<engine::GameObject>& object) { return !object; });
}

CameraPlan& ScenePlan::AddCameraPlan() {
  // The number is the list size before the new camera joins, so the first one is "Camera 0".
  const std::string name = "Camera " + std::to_string(cameraPlans.size());
  engine::GameObject& child = scene().CreateObject(name, &transform());
  CameraPlan& plan = child.AddComponent<CameraPlan>();
  RefreshCameraPlans();
  return plan;
}

void ScenePlan::ClearCameraPlan() {
  for (const auto& plan : cameraPlans) {
    if (plan) engine::DestroyImmediate(&plan->gameObject());
  }
  cameraPlans.clear();
}

LightPlan& ScenePlan::AddLightPlan() {
  engine::GameObject& child = scene().CreateObject("Light ", &transform());
  LightPlan& plan = child.AddComponent<LightPlan>();
  lightPlan = engine::Ref<LightPlan>(plan);
  return plan;
}

void ScenePlan::ClearLightPlan() {
  // Walks a copy of the child list, so destroying children cannot disturb the loop. It searches
  // the children because lightPlan refers only to the light added last.
  for (engine::Transform* child : std::vector<engine::Transform*>(transform().children())) {
    if (child->gameObject().GetComponent<LightPlan>() != nullptr) engine::DestroyImmediate(&child->gameObject());
  }
  lightPlan.reset();
}

void ScenePlan::RefreshScenePlan() {
  gameObject().SetName("ScenePlan : " + std::string(ToString(sceneName)));
  nowCameraIndex = 0;
  RefreshCameraPlans();
}

engine::GameObject* ScenePlan::MakeStandardPanel() {
  UIManager* ui = UIManager::Instance();
  if (ui == nullptr || !ui->mainCanvas) return nullptr;
  engine::GameObject& panel = scene().CreateObject<engine::RectTransform>(
      "Panel : " + std::string(ToString(sceneName)), &ui->mainCanvas->transform());
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&panel.transform())) rect->StretchToParent();
  engine::Image& image = panel.AddComponent<engine::Image>();
  // Alpha 0 keeps the panel invisible until a designer gives it a colour.
  image.color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
  panel.AddComponent<SimpleAnimParent>();
  sceneObjects.emplace_back(panel);
  return &panel;
}

}  // namespace marudo
