/*
 * Draws a compliment, puts its sprite on a copy of the template, tilts the copy and leaves it to
 * be destroyed later.
 */
#include "game/ui/compliment_manager.h"

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"

namespace marudo {

ComplimentPlan* ComplimentManager::GetComplimentPlan(ComplimentName name) {
  for (ComplimentPlan& plan : complimentPlans) {
    if (plan.complimentName == name) return &plan;
  }
  engine::Debug::LogWarning(kMissingPlanMessage, this);
  return nullptr;
}

engine::GameObject* ComplimentManager::PlayComplimentRandom() {
  // The draw is a name value, not a list index, so the plans' names must run from 0 without gaps:
  // with only Perfect and Awesome listed, a draw of 1 (Excellent) finds no plan and the call
  // returns null.
  auto name = static_cast<ComplimentName>(engine::Random::Range(0, static_cast<int>(complimentPlans.size())));
  ComplimentPlan* plan = GetComplimentPlan(name);
  if (plan == nullptr) return nullptr;
  if (!complimentTemplate) {
    engine::Debug::LogError("ComplimentManager: complimentTemplate is empty; give it the compliment image template", this);
    return nullptr;
  }
  engine::GameObject& compliment = complimentTemplate.Instantiate(scene(), complimentParent.get());
  if (auto* image = compliment.GetComponentInChildren<engine::Image>(true)) {
    image->sprite = plan->sprite;
    image->SetNativeSize();
  }
  // Destruction is delayed, so the object can still be turned and handed to the caller.
  scene().Destroy(compliment, kComplimentLifetimeSeconds);
  compliment.transform().Rotate({0.0f, 0.0f, engine::Random::Range(randomDegree.x, randomDegree.y)}, engine::Space::Self);
  return &compliment;
}

}  // namespace marudo
