/*
 * Builds a state machine from named states, parameters and transitions, and answers lookups on it.
 * State names are turned into indexes into states_ when a transition or the default state is set,
 * so the states must be added first; states are only ever appended here, which keeps those indexes
 * right. The clip queries view the states' motions as one list in state order, without nulls or
 * repeats.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>

#include "engine/core/debug.h"

namespace engine {

AnimatorControllerParameter& AnimatorController::AddParameter(std::string parameterName, AnimatorControllerParameterType type) {
  for (AnimatorControllerParameter& existing : parameters_) {
    if (existing.name == parameterName) {
      // Overwrites in place, so references handed out earlier now see the new parameter, and
      // anything set through them is lost.
      existing = AnimatorControllerParameter{std::move(parameterName), type};
      return existing;
    }
  }
  parameters_.push_back(AnimatorControllerParameter{std::move(parameterName), type});
  return parameters_.back();
}

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<AnimationClip> motion) {
  AnimatorState state;
  state.name = std::move(stateName);
  state.motion = std::move(motion);
  states_.push_back(std::move(state));
  return states_.back();
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
  const int source = FindState(from);
  const int destination = FindState(to);
  if (source < 0 || destination < 0) {
    Debug::LogError("AnimatorController '" + name + "': a transition from '" + std::string(from) + "' to '" + std::string(to) +
                    "' names a state that does not exist; add the states first");
    // Each failed call gets its own entry, so the caller can go on configuring the result without
    // touching a real transition.
    discarded_.emplace_back();
    return discarded_.back();
  }
  AnimatorStateTransition transition;
  transition.sourceState = source;
  transition.destinationState = destination;
  transitions_.push_back(std::move(transition));
  return transitions_.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
  const int destination = FindState(to);
  if (destination < 0) {
    Debug::LogError("AnimatorController '" + name + "': a transition to '" + std::string(to) +
                    "' names a state that does not exist; add the state first");
    discarded_.emplace_back();
    return discarded_.back();
  }
  AnimatorStateTransition transition;
  transition.sourceState = AnimatorStateTransition::kAnyState;
  transition.destinationState = destination;
  transitions_.push_back(std::move(transition));
  return transitions_.back();
}

void AnimatorController::SetDefaultState(std::string_view stateName) {
  const int index = FindState(stateName);
  if (index < 0) {
    Debug::LogError("AnimatorController '" + name + "': no state named '" + std::string(stateName) + "' to start in");
    return;
  }
  defaultState_ = index;
}

// AddState accepts repeated names; the first state added under a name is the one found.
int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
  for (const AnimatorControllerParameter& parameter : parameters_) {
    if (parameter.name == parameterName) return &parameter;
  }
  return nullptr;
}

namespace {
// A state's motion counts where it first appears.
bool FirstUse(const std::deque<AnimatorState>& states, std::size_t at) {
  // Motions are compared by pointer: two clips with equal contents count as two.
  const auto& motion = states[at].motion;
  if (!motion) return false;
  for (std::size_t i = 0; i < at; ++i) {
    if (states[i].motion == motion) return false;
  }
  return true;
}
}  // namespace

int AnimatorController::animationClipCount() const {
  int count = 0;
  for (std::size_t i = 0; i < states_.size(); ++i) count += FirstUse(states_, i) ? 1 : 0;
  return count;
}

const std::shared_ptr<AnimationClip>& AnimatorController::animationClipAt(int index) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::shared_ptr<AnimationClip> kNone;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    // The index drops only at first uses, since && skips the decrement otherwise. With motions A,
    // null, A, B and index 1, A lowers it to 0, the next two are passed over and B is returned.
    if (FirstUse(states_, i) && index-- == 0) return states_[i].motion;
  }
  return kNone;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
  std::vector<std::shared_ptr<AnimationClip>> clips;
  for (const AnimatorState& state : states_) {
    // Must keep the same order and pointer comparison as FirstUse, so that entry i here is
    // animationClipAt(i).
    if (state.motion && std::find(clips.begin(), clips.end(), state.motion) == clips.end()) clips.push_back(state.motion);
  }
  return clips;
}

}  // namespace engine
