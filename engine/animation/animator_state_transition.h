#pragma once
// A blended move from one state (or from any state) to another. It may be taken when every
// condition holds and, with hasExitTime, once the source state's normalised time has reached
// exitTime (within the current loop for exitTime below 1 on a looping clip). Triggers its
// conditions use are consumed when it is taken.
#include <string>
#include <vector>

#include "engine/animation/animator_condition.h"

namespace engine {

struct AnimatorStateTransition {
  static constexpr int kAnyState = -1;

  int sourceState = kAnyState;  // index in the controller's states
  int destinationState = 0;
  std::vector<AnimatorCondition> conditions;
  // Seconds with hasFixedDuration, else a fraction of the source state's length.
  float duration = 0.25f;
  bool hasFixedDuration = true;
  // Normalised time the destination starts at.
  float offset = 0.0f;
  // Transitions made in code take effect as soon as their conditions hold unless told to wait.
  bool hasExitTime = false;
  float exitTime = 0.75f;
  // From any state: whether it may restart the state that is already playing.
  bool canTransitionToSelf = true;

  void AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter) {
    conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
  }
};

}  // namespace engine
