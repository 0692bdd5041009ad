#pragma once
// Plays an animator controller on the bones below its object.
//
// When it evaluates: in its own LateUpdate, with the frame's delta time. Parameters set and
// states played in Update, and by routines resumed after Update, therefore show in the pose of
// the same frame, before it is drawn; LateUpdate code of components that run before the
// animator sees the previous frame's pose (components run in the order they were added).
// Update(seconds) evaluates on demand.
//
// Sampling writes the animated bones every frame (only the axes some clip of the controller
// animates). In a blend, what one state animates and the other does not comes from the bone's
// rest pose: its local values when the animator first bound it. A disabled animator writes
// nothing, so physics can take the bones over (rag-dolls). One layer; one transition at a time,
// and a transition runs to its end before another is considered.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_state_info.h"
#include "engine/animation/bone_pose.h"
#include "engine/animation/runtime_animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

// Numbers as the original engine stores them.
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

class Animator : public Behaviour {
 public:
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Off (the default, as in the original engine): disabling returns to the default state and
  // the parameters to their defaults.
  bool keepAnimatorStateOnDisable = false;

  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
  // A controller with the same state machine as the current one (a fresh override of it)
  // keeps the state, its normalised time, a running transition and the parameters; any other
  // starts over in its default state with default parameters.
  void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

  // Unknown names and wrong types log a warning and change nothing; reads of them give 0.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Stays set until a transition that tests it is taken, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;
  int parameterCount() const { return static_cast<int>(parameters_.size()); }

  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  // Jumps to a state at once, ending any transition. The default time keeps the current time
  // when the state is already playing and starts others at 0. layer must be 0 or -1.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = kKeepTime);
  // Blends to a state over a fraction of the current state's length (or seconds). A running
  // transition is cut short: its destination becomes the state blended from.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1, float normalizedTimeOffset = 0.0f);
  void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1, float fixedTimeOffset = 0.0f);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The destination of the running transition; empty info when there is none.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;

  // Advances the state machine by seconds (times speed) and writes the pose.
  void Update(float seconds);
  // Looks the bones up again (after the hierarchy below changed).
  void Rebind();

  static int StringToHash(std::string_view text);

 protected:
  using Behaviour::Update;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float number = 0.0f;
    int integer = 0;
    bool flag = false;
  };
  struct Playback {
    int state = -1;
    float normalizedTime = 0.0f;
  };
  struct Binding {
    Ref<Transform> bone;
    int positionMask = 0;
    int scaleMask = 0;
    bool rotation = false;
    BonePose rest;
  };
  struct ClipBinding {
    const AnimationClip* clip = nullptr;
    std::vector<int> trackBinding;  // per track of the clip: index into bindings_, -1 when absent
  };

  const AnimatorController* Machine();
  void Reset(const AnimatorController* machine);
  Parameter* FindParameter(std::string_view name, AnimatorControllerParameterType type, const char* call);
  const Parameter* FindParameter(std::string_view name) const;
  const AnimationClip* ClipOf(const AnimatorController& machine, int state) const;
  float LengthOf(const AnimatorController& machine, int state) const;
  float SpeedOf(const AnimatorController& machine, int state) const;
  AnimatorStateInfo Info(const AnimatorController& machine, const Playback& playback) const;
  bool ConditionsHold(const AnimatorStateTransition& transition) const;
  bool ExitTimeReached(const AnimatorController& machine, const AnimatorStateTransition& transition) const;
  void TryTransitions(const AnimatorController& machine);
  void StartTransition(int destination, float normalizedOffset, float seconds, bool anyState);
  void Evaluate(float seconds);
  void RefreshBindings(const AnimatorController& machine);
  void Sample(const AnimatorController& machine, const Playback& playback, std::vector<BonePose>& pose) const;
  void WritePose(const AnimatorController& machine);
  int FindStateLogged(const AnimatorController& machine, std::string_view stateName, int layer, const char* call) const;

  std::shared_ptr<RuntimeAnimatorController> controller_;
  const AnimatorController* machine_ = nullptr;  // the state machine the playback belongs to
  std::vector<Parameter> parameters_;
  Playback current_;
  Playback next_;
  bool inTransition_ = false;
  bool transitionFromAnyState_ = false;
  float transitionElapsed_ = 0.0f;   // seconds
  float transitionDuration_ = 0.0f;  // seconds

  std::vector<Binding> bindings_;
  // Entries past the clips bound have a null clip: a rebind (every clip change) reuses their
  // storage instead of allocating.
  std::vector<ClipBinding> clipBindings_;
  // The track path of each binding, filled and emptied within a rebind (views of the clips'
  // strings); kept as a member for its storage.
  std::vector<std::string_view> bindingPaths_;
  std::uint64_t bindingSignature_ = 0;
  bool bound_ = false;
  // First-seen local values per bone, kept across rebinds so a rebind mid-animation does not
  // take an animated pose for the rest pose.
  std::unordered_map<std::uint64_t, BonePose> restPoses_;
  std::vector<BonePose> poseA_;
  std::vector<BonePose> poseB_;
};

}  // namespace engine
