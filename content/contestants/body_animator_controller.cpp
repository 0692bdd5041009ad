/*
 * Builds the state machine for body animation on first request and hands the same one to every
 * caller. Playing a clip means choosing a slot by number and firing the trigger, which blends from
 * whatever state is active.
 */
#include "content/contestants/body_animator_controller.h"

#include <string>

#include "game/contestants/simple_animator.h"

namespace content {

namespace {

std::shared_ptr<engine::AnimatorController> MakeController() {
  auto controller = std::make_shared<engine::AnimatorController>("SimpleAnimator_Master");
  controller->AddParameter("AnimNum", engine::AnimatorControllerParameterType::Int);
  controller->AddParameter("AnimTrigger", engine::AnimatorControllerParameterType::Trigger);
  // Starts at 1 because the value multiplies playback speed, and 0 would hold both states still.
  controller->AddParameter("AnimSpeed", engine::AnimatorControllerParameterType::Float).defaultFloat = 1.0f;
  for (int slot = 0; slot < 2; ++slot) {
    auto placeholder = std::make_shared<engine::AnimationClip>(marudo::SimpleAnimator::kMasterAnimPrefix + std::to_string(slot));
    placeholder->SetLooping(true);
    std::string state = "Slot" + std::to_string(slot);
    controller->AddState(state, placeholder).speedParameter = "AnimSpeed";
  }
  for (int slot = 0; slot < 2; ++slot) {
    // Both conditions must hold: with AnimNum at 1, the trigger starts only the transition into
    // Slot1, and changing the number alone starts nothing.
    engine::AnimatorStateTransition& into = controller->AddAnyStateTransition("Slot" + std::to_string(slot));
    into.AddCondition(engine::AnimatorConditionMode::If, 0.0f, "AnimTrigger");
    into.AddCondition(engine::AnimatorConditionMode::Equals, static_cast<float>(slot), "AnimNum");
    into.duration = kBodyBlendSeconds;
    into.hasFixedDuration = true;
    into.canTransitionToSelf = true;
  }
  controller->SetDefaultState("Slot0");
  return controller;
}

}  // namespace

const std::shared_ptr<engine::AnimatorController>& BodyAnimatorController() {
  static const std::shared_ptr<engine::AnimatorController> controller = MakeController();
  return controller;
}

}  // namespace content
