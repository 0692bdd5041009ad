#pragma once
// The clip sets behind ContestantAnimCategoryPlans, by theme.
#include <vector>

#include "game/contestants/anim_type.h"

namespace content {

std::vector<marudo::AnimType> LocomotionClipSets();  // Idle, Run, RunStop, Dance, Jump
std::vector<marudo::AnimType> RoundClipSets();       // the rounds' own poses and moves
std::vector<marudo::AnimType> RealHandClipSets();    // Close, Open

// Paths of the real hand's skeleton below its skin object.
inline constexpr const char* kRealHandFingerPaths[] = {"Palm/Finger_0", "Palm/Finger_1", "Palm/Finger_2", "Palm/Finger_3"};
inline constexpr const char* kRealHandThumbPath = "Palm/Thumb";

}  // namespace content
