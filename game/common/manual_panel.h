#pragma once
// The shape every stage's tutorial panel shares: per step of its round, the screen objects
// visible during that step (`uiPlans`), and the union of them all (`allSceneObjects`), so that
// switching to a step shows that step's objects and hides every other one through
// StaticMethod::CustomSetActive. A stage's panel derives from ManualPanel<its step enum> and
// adds its own extras and InitializeManualPanel.
//
// TPlan is UIPlan<TStep> unless the panel keys its plans by another field name; StepOf(plan)
// (found next to the plan type) reads a plan's step.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/common/round.h"
#include "game/common/static_method.h"
#include "game/common/ui_plan.h"

namespace marudo {

template <class TStep, class TPlan = UIPlan<TStep>>
class ManualPanel : public ManualPanelBase {
 public:
  using StepType = TStep;
  using PlanType = TPlan;

  std::vector<TPlan> uiPlans;
  std::vector<engine::Ref<engine::GameObject>> allSceneObjects;

  // The first plan of that step, or null. Valid until uiPlans changes.
  const TPlan* GetUIPlan(TStep step) const {
    for (const TPlan& plan : uiPlans) {
      if (StepOf(plan) == step) return &plan;
    }
    return nullptr;
  }

  // Shows the step's objects and hides the rest. A step without a plan is a data fault:
  // logged, and nothing changes on screen.
  void SetStep(TStep step) {
    const TPlan* plan = GetUIPlan(step);
    if (plan == nullptr) {
      engine::Debug::LogError(gameObject().name() + ": the tutorial panel has no UIPlan for step " +
                                  std::to_string(static_cast<int>(step)) + "; add one to its uiPlans",
                              this);
      return;
    }
    // A copy: the plan list is designer data the walk below must not depend on.
    const std::vector<engine::Ref<engine::GameObject>> targets = plan->sceneObjects;
    SetUI(targets);
  }

  void SetUI(const std::vector<engine::Ref<engine::GameObject>>& targets) {
    RegisterAllSceneObjects();
    for (const auto& object : allSceneObjects) {
      const bool shown = std::find(targets.begin(), targets.end(), object) != targets.end();
      StaticMethod::CustomSetActive(object, shown);
    }
  }

  // Every plan's objects in plan order, each once.
  void RegisterAllSceneObjects() {
    allSceneObjects.clear();
    for (const TPlan& plan : uiPlans) {
      for (const auto& object : plan.sceneObjects) {
        if (std::find(allSceneObjects.begin(), allSceneObjects.end(), object) == allSceneObjects.end()) {
          allSceneObjects.push_back(object);
        }
      }
    }
  }
};

}  // namespace marudo
