/*
 * Looks hints up by type in a linear scan and plays their show or hide animation. Hints without a
 * picture are skipped, so a partly filled catalogue does no harm.
 */
#include "game/flow/tutorial_manager.h"

namespace marudo {

TutorialPlan* TutorialManager::GetTutorialPlan(TutorialTypeName tutorialTypeName) {
  for (TutorialPlan& plan : tutorialPlans) {
    if (plan.tutorialTypeName == tutorialTypeName) return &plan;
  }
  // Null tells SetTutorialPlan to do nothing.
  return nullptr;
}

void TutorialManager::SetTutorialPlan(TutorialTypeName tutorialTypeName, bool b) {
  TutorialPlan* plan = GetTutorialPlan(tutorialTypeName);
  if (plan != nullptr && plan->tutorialImg) plan->tutorialImg->SetAnim(b, false);
}

void TutorialManager::SetAllTutorialPlan(bool b) {
  for (TutorialPlan& plan : tutorialPlans) {
    if (plan.tutorialImg) plan.tutorialImg->SetAnim(b, false);
  }
}

}  // namespace marudo
