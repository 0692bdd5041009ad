#pragma once
// The catalogue of tutorial hints that rounds switch on and off.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "game/common/scene_singleton.h"
#include "game/common/tutorial_type_name.h"
#include "game/flow/tutorial_plan.h"

namespace marudo {

class TutorialManager : public engine::MonoBehaviour, public SceneSingleton<TutorialManager> {
 public:
  std::vector<TutorialPlan> tutorialPlans;

  // First plan of the type, or null; valid until tutorialPlans changes.
  TutorialPlan* GetTutorialPlan(TutorialTypeName tutorialTypeName);
  // Shows or hides the hint's picture; a type without a plan is ignored.
  void SetTutorialPlan(TutorialTypeName tutorialTypeName, bool b);
  void SetAllTutorialPlan(bool b);
};

}  // namespace marudo
