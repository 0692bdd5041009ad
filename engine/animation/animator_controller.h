#pragma once
// A state machine for an Animator (one layer): parameters, states, transitions and the state
// it starts in (the first added unless set). Built in code by content; held by
// std::shared_ptr and shared by every animator that plays it. References returned by the Add
// functions stay valid as more are added.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller_parameter.h"
#include "engine/animation/animator_state.h"
#include "engine/animation/animator_state_transition.h"
#include "engine/animation/runtime_animator_controller.h"

namespace engine {

class AnimatorController : public RuntimeAnimatorController {
 public:
  AnimatorController() = default;
  explicit AnimatorController(std::string controllerName) { name = std::move(controllerName); }

  // A second parameter of the same name replaces the first.
  AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
  AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> motion = nullptr);
  // Unknown state names log an error and return a transition that is never taken.
  AnimatorStateTransition& AddTransition(std::string_view from, std::string_view to);
  AnimatorStateTransition& AddAnyStateTransition(std::string_view to);
  void SetDefaultState(std::string_view name);

  const std::deque<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::deque<AnimatorState>& states() const { return states_; }
  const std::deque<AnimatorStateTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  // -1 when there is none of that name.
  int FindState(std::string_view name) const;
  const AnimatorControllerParameter* FindParameter(std::string_view name) const;

  std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
  // The entries of animationClips() one at a time, without building the list (null past the end).
  int animationClipCount() const;
  const std::shared_ptr<AnimationClip>& animationClipAt(int index) const;
  const AnimatorController* stateMachine() const override { return this; }
  const std::shared_ptr<AnimationClip>& ClipFor(const std::shared_ptr<AnimationClip>& motion) const override { return motion; }

 private:
  std::deque<AnimatorControllerParameter> parameters_;
  std::deque<AnimatorState> states_;
  std::deque<AnimatorStateTransition> transitions_;
  // Transitions that name unknown states end up here, where nothing looks.
  std::deque<AnimatorStateTransition> discarded_;
  int defaultState_ = 0;
};

}  // namespace engine
