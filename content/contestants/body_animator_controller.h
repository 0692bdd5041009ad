#pragma once
// The two-slot controller every animated body (and the devil's real hand) plays through
// SimpleAnimator: states "Slot0" and "Slot1" holding the placeholder clips
// "SimpleAnimator_MasterAnim_0" and "SimpleAnimator_MasterAnim_1", the int "AnimNum" choosing
// the slot, the trigger "AnimTrigger" starting a blend into it (also from a slot into itself,
// so a clip can restart) and the float "AnimSpeed" scaling both states.
#include <memory>

#include "engine/animation/animator_controller.h"

namespace content {

inline constexpr float kBodyBlendSeconds = 0.15f;

// One shared machine; animators wrap it in overrides, never change it.
const std::shared_ptr<engine::AnimatorController>& BodyAnimatorController();

}  // namespace content
