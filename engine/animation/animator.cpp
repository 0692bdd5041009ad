/*
 * Runs a single-layer state machine and writes the resulting pose to the bones. Evaluate is the
 * step that LateUpdate and Update share: it synchronises with the controller, refreshes the bone
 * bindings, looks for a transition, advances the play times and writes the pose. current_ is the
 * state being played, and next_ matters while inTransition_ is set, when the two are blended.
 * Play, the CrossFade calls and the parameter setters just change this state; the bones follow at
 * the next Evaluate. Play times are normalised, so 1 stands for one full pass through the state's
 * clip.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr std::string_view kLayerPrefix = "Base Layer.";

// Packs the generation above the index, so two ids that share an index but differ in generation
// get different rest pose entries.
std::uint64_t KeyOf(ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }

// The result depends on the order of the values, so the same clips assigned to the states in
// another order also give a new signature.
void Mix(std::uint64_t& hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

// A state without keys still takes time to play, so its normalised time moves.
float Nominal(float length) { return length > 0.0f ? length : 1.0f; }

}  // namespace

// CRC-32 computed bit by bit, without a table. Reading the text as unsigned char matters: a
// negative char would spread its sign into the upper bits and change the hash of non-ASCII names.
int Animator::StringToHash(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : text) {
    crc ^= c;
    // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the constant
    // is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return static_cast<int>(~crc);
}

// ---- controller and parameters ------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
  controller_ = std::move(controller);
  // Synchronises at once, so the new controller's parameters exist before the first frame. If the
  // new controller has the same state machine, playback and parameter values carry on.
  Machine();
}

// The gate that members go through before they change playback. It notices a changed state machine
// by its address, resets for it, and starts the default state when none is playing. The result is
// null without a controller or state machine.
const AnimatorController* Animator::Machine() {
  const AnimatorController* machine = controller_ ? controller_->stateMachine() : nullptr;
  if (machine != machine_) Reset(machine);
  if (machine_ != nullptr && current_.state < 0 && !machine_->states().empty()) {
    // The clamp keeps a default index outside the list from being used; the check above has made
    // sure there is at least one state.
    current_ = Playback{std::clamp(machine_->defaultState(), 0, static_cast<int>(machine_->states().size()) - 1), 0.0f};
  }
  return machine_;
}

// Returns parameters to their defaults, drops playback and any blend, and forces new bindings.
// restPoses_ is left alone, so bones keep the rest pose recorded the first time they were bound.
void Animator::Reset(const AnimatorController* machine) {
  machine_ = machine;
  parameters_.clear();
  if (machine != nullptr) {
    for (const AnimatorControllerParameter& p : machine->parameters()) {
      parameters_.push_back(Parameter{p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
  }
  current_ = Playback{};
  next_ = Playback{};
  inTransition_ = false;
  bound_ = false;
}

// The quiet lookup, used by the getters and the state machine. It does not synchronise, so it sees
// the parameters of the last controller that Machine picked up.
const Animator::Parameter* Animator::FindParameter(std::string_view parameterName) const {
  for (const Parameter& p : parameters_) {
    if (p.name == parameterName) return &p;
  }
  return nullptr;
}

// The lookup for the setters, which logs why it fails. The first parameter with the name decides:
// if its type differs, the search stops there and the setter does nothing. call is the setter's
// name, for the message.
Animator::Parameter* Animator::FindParameter(std::string_view parameterName, AnimatorControllerParameterType type, const char* call) {
  if (Machine() == nullptr) {
    Debug::LogWarning(std::string("Animator on '") + name() + "': " + call + "(\"" + std::string(parameterName) +
                          "\") with no controller; assign runtimeAnimatorController first",
                      this);
    return nullptr;
  }
  for (Parameter& p : parameters_) {
    if (p.name != parameterName) continue;
    if (p.type != type) {
      Debug::LogWarning(std::string("Animator on '") + name() + "': " + call + " does not match the type of parameter '" +
                            p.name + "'",
                        this);
      return nullptr;
    }
    return &p;
  }
  Debug::LogWarning(std::string("Animator on '") + name() + "': parameter '" + std::string(parameterName) +
                        "' does not exist in controller '" + controller_->name + "'",
                    this);
  return nullptr;
}

void Animator::SetFloat(std::string_view parameterName, float value) {
  if (Parameter* p = FindParameter(parameterName, AnimatorControllerParameterType::Float, "SetFloat")) p->number = value;
}
float Animator::GetFloat(std::string_view parameterName) const {
  const Parameter* p = FindParameter(parameterName);
  return p != nullptr && p->type == AnimatorControllerParameterType::Float ? p->number : 0.0f;
}
void Animator::SetInteger(std::string_view parameterName, int value) {
  if (Parameter* p = FindParameter(parameterName, AnimatorControllerParameterType::Int, "SetInteger")) p->integer = value;
}
int Animator::GetInteger(std::string_view parameterName) const {
  const Parameter* p = FindParameter(parameterName);
  return p != nullptr && p->type == AnimatorControllerParameterType::Int ? p->integer : 0;
}
void Animator::SetBool(std::string_view parameterName, bool value) {
  if (Parameter* p = FindParameter(parameterName, AnimatorControllerParameterType::Bool, "SetBool")) p->flag = value;
}
bool Animator::GetBool(std::string_view parameterName) const {
  const Parameter* p = FindParameter(parameterName);
  // Triggers can be read as well as bools, which shows whether a set trigger is still waiting to
  // be used.
  return p != nullptr && (p->type == AnimatorControllerParameterType::Bool || p->type == AnimatorControllerParameterType::Trigger) && p->flag;
}
void Animator::SetTrigger(std::string_view parameterName) {
  // The flag stays up until a transition that names the trigger is taken, ResetTrigger is called
  // or the animator is reset, so a trigger set during a blend is not lost.
  if (Parameter* p = FindParameter(parameterName, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->flag = true;
}
void Animator::ResetTrigger(std::string_view parameterName) {
  if (Parameter* p = FindParameter(parameterName, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->flag = false;
}
bool Animator::HasParameter(std::string_view parameterName) const { return FindParameter(parameterName) != nullptr; }

// ---- state queries -------------------------------------------------------------------------

const AnimationClip* Animator::ClipOf(const AnimatorController& machine, int state) const {
  if (state < 0 || state >= static_cast<int>(machine.states().size())) return nullptr;
  const auto& motion = machine.states()[static_cast<std::size_t>(state)].motion;
  return controller_ ? controller_->ClipFor(motion).get() : motion.get();
}

// Length in seconds at normal speed. It is above zero even for a state with no clip, so callers
// may divide by it.
float Animator::LengthOf(const AnimatorController& machine, int state) const {
  const AnimationClip* clip = ClipOf(machine, state);
  return Nominal(clip != nullptr ? clip->length() : 0.0f);
}

// The state's own speed times its speed parameter. Speed 2 with a parameter at 0.5 plays at 1; a
// missing parameter, or one that is not a float, counts as 1.
float Animator::SpeedOf(const AnimatorController& machine, int state) const {
  if (state < 0 || state >= static_cast<int>(machine.states().size())) return 0.0f;
  const AnimatorState& s = machine.states()[static_cast<std::size_t>(state)];
  float multiplier = 1.0f;
  if (!s.speedParameter.empty()) {
    const Parameter* p = FindParameter(s.speedParameter);
    if (p != nullptr && p->type == AnimatorControllerParameterType::Float) multiplier = p->number;
  }
  return s.speed * multiplier;
}

AnimatorStateInfo Animator::Info(const AnimatorController& machine, const Playback& playback) const {
  AnimatorStateInfo info;
  if (playback.state < 0 || playback.state >= static_cast<int>(machine.states().size())) return info;
  const AnimatorState& s = machine.states()[static_cast<std::size_t>(playback.state)];
  const AnimationClip* clip = ClipOf(machine, playback.state);
  info.name = s.name;
  info.tag = s.tag;
  info.shortNameHash = StringToHash(s.name);
  info.fullPathHash = StringToHash(std::string(kLayerPrefix) + s.name);
  info.tagHash = StringToHash(s.tag);
  info.normalizedTime = playback.normalizedTime;
  info.speed = s.speed;
  const float total = SpeedOf(machine, playback.state);
  // Recovers the parameter's share from the product: a total of 3 with a state speed of 2 gives
  // 1.5. At state speed 0 it cannot be recovered, and 1 is reported.
  info.speedMultiplier = s.speed != 0.0f ? total / s.speed : 1.0f;
  const float length = LengthOf(machine, playback.state);
  // The length as played. A 2 second clip at speed -2 reports 1 second, and a stopped state
  // reports its unscaled length rather than dividing by zero.
  info.length = total != 0.0f ? length / std::fabs(total) : length;
  info.loop = clip != nullptr && clip->isLooping();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  const AnimatorController* machine = controller_ ? controller_->stateMachine() : nullptr;
  // current_ holds an index into machine_. If the controller has switched machines since the last
  // synchronisation, that index would point into the wrong list, so an empty info is returned
  // instead.
  if (machine == nullptr || machine != machine_) return {};
  return Info(*machine, current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int /*layer*/) const {
  const AnimatorController* machine = controller_ ? controller_->stateMachine() : nullptr;
  if (machine == nullptr || machine != machine_ || !inTransition_) return {};
  return Info(*machine, next_);
}

bool Animator::IsInTransition(int /*layer*/) const { return inTransition_; }

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int /*layer*/) const {
  if (!inTransition_) return {};
  return AnimatorTransitionInfo{transitionDuration_ > 0.0f ? Mathf::Clamp01(transitionElapsed_ / transitionDuration_) : 1.0f,
                                transitionDuration_, transitionFromAnyState_};
}

// ---- playing states ------------------------------------------------------------------------

int Animator::FindStateLogged(const AnimatorController& machine, std::string_view stateName, int layer, const char* call) const {
  // -1 is accepted as well as 0, and both mean the one layer there is.
  if (layer != 0 && layer != -1) {
    Debug::LogWarning(std::string("Animator on '") + name() + "': " + call + " on layer " + std::to_string(layer) +
                          ", but controllers here have only layer 0",
                      this);
    return -1;
  }
  // Both "Run" and "Base Layer.Run" find the state Run. The warning below quotes the name as the
  // caller wrote it.
  std::string_view shortName = stateName;
  if (shortName.substr(0, kLayerPrefix.size()) == kLayerPrefix) shortName.remove_prefix(kLayerPrefix.size());
  const int state = machine.FindState(shortName);
  if (state < 0) {
    Debug::LogWarning(std::string("Animator on '") + name() + "': " + call + " could not find state '" + std::string(stateName) +
                          "' in controller '" + controller_->name + "'",
                      this);
  }
  return state;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const AnimatorController* machine = Machine();
  if (machine == nullptr) {
    Debug::LogWarning("Animator on '" + name() + "': Play with no controller; assign runtimeAnimatorController first", this);
    return;
  }
  const int state = FindStateLogged(*machine, stateName, layer, "Play");
  if (state < 0) return;
  float time = normalizedTime;
  // Negative infinity asks to keep the time. A state that is already playing, or being blended in,
  // goes on from where it is; one that is not playing starts at 0.
  if (std::isinf(time) && time < 0.0f) {
    time = state == current_.state ? current_.normalizedTime : (inTransition_ && state == next_.state ? next_.normalizedTime : 0.0f);
  }
  // Play cuts straight to the state, so a blend in progress is dropped.
  inTransition_ = false;
  current_ = Playback{state, time};
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
  const AnimatorController* machine = Machine();
  if (machine == nullptr || std::isinf(fixedTime)) {
    // Any infinite time, of either sign, means keep. Without a controller, Play logs the warning.
    Play(stateName, layer, kKeepTime);
    return;
  }
  std::string_view shortName = stateName;
  if (shortName.substr(0, kLayerPrefix.size()) == kLayerPrefix) shortName.remove_prefix(kLayerPrefix.size());
  const int state = machine->FindState(shortName);
  // Seconds become a fraction of the clip: 0.5 seconds into a 2 second clip is 0.25. An unknown
  // name goes through Play as well, so it is logged once, there.
  Play(stateName, layer, state >= 0 ? fixedTime / LengthOf(*machine, state) : 0.0f);
}

// Sets up the blend from current_ to the destination. Callers must have settled an earlier blend
// first, because next_ is overwritten here.
void Animator::StartTransition(int destination, float normalizedOffset, float seconds, bool anyState) {
  next_ = Playback{destination, normalizedOffset};
  // Written as a negation so that NaN, like zero and negative durations, switches at once instead
  // of starting a blend that could not finish.
  if (!(seconds > 0.0f)) {
    current_ = next_;
    inTransition_ = false;
    return;
  }
  inTransition_ = true;
  transitionFromAnyState_ = anyState;
  transitionElapsed_ = 0.0f;
  transitionDuration_ = seconds;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
  const AnimatorController* machine = Machine();
  if (machine == nullptr) {
    Debug::LogWarning("Animator on '" + name() + "': CrossFade with no controller; assign runtimeAnimatorController first", this);
    return;
  }
  const int state = FindStateLogged(*machine, stateName, layer, "CrossFade");
  if (state < 0) return;
  // One blend is tracked at a time, so a running one is completed on the spot and its destination
  // becomes the new source. This has to come before the duration is worked out, which depends on
  // current_.
  if (inTransition_) {
    current_ = next_;
    inTransition_ = false;
  }
  // The duration is a fraction of the source state's playing time. For a 2 second clip at speed 2,
  // one pass takes 1 second, so 0.25 blends for 0.25 seconds. A stopped state counts as speed 1 to
  // avoid dividing by zero.
  const float speedNow = std::fabs(SpeedOf(*machine, current_.state));
  const float sourceSeconds = LengthOf(*machine, current_.state) / (speedNow > 0.0f ? speedNow : 1.0f);
  const float offset = std::isinf(normalizedTimeOffset) ? 0.0f : normalizedTimeOffset;
  StartTransition(state, offset, normalizedTransitionDuration * sourceSeconds, false);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer, float fixedTimeOffset) {
  const AnimatorController* machine = Machine();
  if (machine == nullptr) {
    Debug::LogWarning("Animator on '" + name() + "': CrossFadeInFixedTime with no controller; assign runtimeAnimatorController first",
                      this);
    return;
  }
  const int state = FindStateLogged(*machine, stateName, layer, "CrossFadeInFixedTime");
  if (state < 0) return;
  if (inTransition_) {
    current_ = next_;
    inTransition_ = false;
  }
  // The offset is converted with the destination's length, since that is the clip it points into.
  // The duration is in seconds already and passes through unchanged.
  const float offset = std::isinf(fixedTimeOffset) ? 0.0f : fixedTimeOffset / LengthOf(*machine, state);
  StartTransition(state, offset, fixedTransitionDuration, false);
}

// ---- the state machine ---------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorStateTransition& transition) const {
  for (const AnimatorCondition& c : transition.conditions) {
    const Parameter* p = FindParameter(c.parameter);
    if (p == nullptr) return false;
    const bool isFloat = p->type == AnimatorControllerParameterType::Float;
    const float value = isFloat ? p->number : static_cast<float>(p->integer);
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = p->flag; break;
      case AnimatorConditionMode::IfNot: holds = !p->flag; break;
      case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
      case AnimatorConditionMode::Less: holds = value < c.threshold; break;
      case AnimatorConditionMode::Equals:
        // Integers are compared as integers, with the float threshold rounded: 3.0 matches the
        // value 3.
        holds = isFloat ? p->number == c.threshold : p->integer == static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        holds = isFloat ? p->number != c.threshold : p->integer != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorController& machine, const AnimatorStateTransition& transition) const {
  const float n = current_.normalizedTime;
  const AnimationClip* clip = ClipOf(machine, current_.state);
  // In a looping clip an exit time below 1 comes round in each pass: at 2.8 the fraction is 0.8,
  // which passes an exit time of 0.75. From 1 upwards it counts total passes, so 1.5 waits for one
  // and a half.
  if (clip != nullptr && clip->isLooping() && transition.exitTime < 1.0f) return n - std::floor(n) >= transition.exitTime;
  return n >= transition.exitTime;
}

// Takes at most one transition, the first in list order that qualifies within its pass. Evaluate
// calls this outside a blend, so transitions wait until a running one ends.
void Animator::TryTransitions(const AnimatorController& machine) {
  const int stateCount = static_cast<int>(machine.states().size());
  // Transitions from any state are considered first, as in the original engine.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorStateTransition& t : machine.transitions()) {
      const bool anyState = t.sourceState == AnimatorStateTransition::kAnyState;
      if (pass == 0 ? !anyState : (anyState || t.sourceState != current_.state)) continue;
      if (t.destinationState < 0 || t.destinationState >= stateCount) continue;
      // Without this, an any-state transition whose conditions stay true would restart its own
      // destination at each evaluation.
      if (anyState && t.destinationState == current_.state && !t.canTransitionToSelf) continue;
      // Exit times apply to transitions from a particular state; on an any-state transition they
      // are ignored.
      if (!anyState && t.hasExitTime && !ExitTimeReached(machine, t)) continue;
      if (!ConditionsHold(t)) continue;
      // Triggers are used up here, after all checks have passed, so a transition that was merely
      // considered leaves them set for others.
      for (const AnimatorCondition& c : t.conditions) {
        for (Parameter& p : parameters_) {
          if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger) p.flag = false;
        }
      }
      float seconds = t.duration;
      if (!t.hasFixedDuration) {
        const float speedNow = std::fabs(SpeedOf(machine, current_.state));
        seconds = t.duration * LengthOf(machine, current_.state) / (speedNow > 0.0f ? speedNow : 1.0f);
      }
      StartTransition(t.destinationState, t.offset, seconds, anyState);
      return;
    }
  }
}

void Animator::LateUpdate() {
  // updateMode picks which of the two frame times drives the animator; the rest of the step is the
  // same.
  Evaluate(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Steps the animator by hand. This time comes on top of what LateUpdate adds, so calling it on an
// active animator advances playback further.
void Animator::Update(float seconds) { Evaluate(seconds); }

void Animator::OnDisable() {
  // Parameters and playback return to their defaults, and the default state starts at the next
  // synchronisation. With keepAnimatorStateOnDisable set, playback resumes where it stopped.
  if (!keepAnimatorStateOnDisable) Reset(machine_);
}

// Makes the next Evaluate look the bones up again, for instance after the hierarchy has changed.
// Rest poses recorded earlier are kept.
void Animator::Rebind() { bound_ = false; }

void Animator::Evaluate(float seconds) {
  const AnimatorController* machine = Machine();
  if (machine == nullptr || current_.state < 0) return;
  RefreshBindings(*machine);
  const float step = seconds * speed;
  // Exit times are tested against the play time the previous step reached. A blend started here
  // already receives this step's time below.
  if (!inTransition_) TryTransitions(*machine);
  // Seconds become passes: a step of 0.1 seconds at state speed 1 in a 2 second clip adds 0.05.
  // The time is not wrapped here, because exit times above 1 need the running count.
  current_.normalizedTime += step * SpeedOf(*machine, current_.state) / LengthOf(*machine, current_.state);
  if (inTransition_) {
    next_.normalizedTime += step * SpeedOf(*machine, next_.state) / LengthOf(*machine, next_.state);
    // The absolute value lets the blend finish when the animator runs backwards. The animator's
    // speed scales the blend, while the speeds of the states do not.
    transitionElapsed_ += std::fabs(step);
    // Float sums of frame times fall a hair short of the duration they add up to.
    if (transitionElapsed_ >= transitionDuration_ - 1e-5f) {
      current_ = next_;
      inTransition_ = false;
    }
  }
  // Runs even for a step of zero, so Update(0) applies a Play or a parameter change at once.
  WritePose(*machine);
}

// ---- bones ---------------------------------------------------------------------------------

void Animator::RefreshBindings(const AnimatorController& machine) {
  std::uint64_t signature = 0xcbf29ce484222325ull;
  for (int s = 0; s < static_cast<int>(machine.states().size()); ++s) {
    const AnimationClip* clip = ClipOf(machine, s);
    Mix(signature, reinterpret_cast<std::uintptr_t>(clip));
    Mix(signature, clip != nullptr ? clip->version() : 0u);
  }
  if (bound_ && signature == bindingSignature_) return;

  bindings_.clear();
  bindingPaths_.clear();
  // Old entries are emptied rather than erased, so their vectors keep their memory for the
  // rebuild. Entries left over keep a null clip, which Sample does not look for.
  for (ClipBinding& unused : clipBindings_) {
    unused.clip = nullptr;
    unused.trackBinding.clear();
  }
  std::size_t clipsBound = 0;
  Transform& root = transform();
  for (int s = 0; s < static_cast<int>(machine.states().size()); ++s) {
    const AnimationClip* clip = ClipOf(machine, s);
    if (clip == nullptr) continue;
    // A clip shared by several states is bound once.
    if (std::any_of(clipBindings_.begin(), clipBindings_.end(), [&](const ClipBinding& b) { return b.clip == clip; })) continue;
    if (clipsBound == clipBindings_.size()) clipBindings_.emplace_back();
    ClipBinding& clipBinding = clipBindings_[clipsBound++];
    clipBinding.clip = clip;
    for (const BoneTrack& track : clip->tracks()) {
      // A rig has tens of bones: a scan beats a map that allocates a node per path.
      const auto found = std::find(bindingPaths_.begin(), bindingPaths_.end(), std::string_view(track.path));
      // Taken before the push below, which may invalidate found. When the path is new, the
      // distance equals the old size, which is the index the new binding will get.
      int index = static_cast<int>(found - bindingPaths_.begin());
      if (found == bindingPaths_.end()) {
        Binding binding;
        Transform* bone = track.path.empty() ? &root : root.Find(track.path);
        if (bone != nullptr) {
          binding.bone = bone;
          // The rest pose is recorded the first time a bone is met. Reading it again on a later
          // rebuild would pick up a pose that the animator itself had written.
          auto [rest, fresh] = restPoses_.try_emplace(KeyOf(bone->id()));
          if (fresh) rest->second = BonePose{bone->localPosition(), bone->localRotation(), bone->localScale()};
          binding.rest = rest->second;
        }
        // A path without a bone also gets a binding, so it is not searched again for the next
        // clip. bindings_ and bindingPaths_ must grow together to keep their indices equal.
        bindings_.push_back(binding);
        bindingPaths_.push_back(track.path);
      }
      Binding& binding = bindings_[static_cast<std::size_t>(index)];
      // The masks gather what any clip of the machine animates. A state whose clip leaves a bone
      // alone then writes its rest pose, rather than leaving the last pose of another state
      // behind.
      binding.positionMask |= track.positionMask();
      binding.scaleMask |= track.scaleMask();
      binding.rotation = binding.rotation || track.animatesRotation();
      // One entry per track, in track order, because Sample walks both lists with the same index.
      // -1 marks a missing bone.
      clipBinding.trackBinding.push_back(binding.bone ? index : -1);
    }
  }
  bindingPaths_.clear();
  poseA_.resize(bindings_.size());
  poseB_.resize(bindings_.size());
  bindingSignature_ = signature;
  bound_ = true;
}

// Fills pose, which must have as many entries as bindings_, with the rest poses first and then
// with what the clip animates. A state without a clip therefore yields the pure rest pose.
void Animator::Sample(const AnimatorController& machine, const Playback& playback, std::vector<BonePose>& pose) const {
  for (std::size_t i = 0; i < bindings_.size(); ++i) pose[i] = bindings_[i].rest;
  const AnimationClip* clip = ClipOf(machine, playback.state);
  if (clip == nullptr) return;
  auto binding = std::find_if(clipBindings_.begin(), clipBindings_.end(), [&](const ClipBinding& b) { return b.clip == clip; });
  if (binding == clipBindings_.end()) return;
  // Normalised time 2.25 in a looping 2 second clip is 4.5 seconds, which wraps to 0.5.
  const float time = clip->WrapTime(playback.normalizedTime * clip->length());
  const auto& tracks = clip->tracks();
  for (std::size_t t = 0; t < tracks.size() && t < binding->trackBinding.size(); ++t) {
    const int index = binding->trackBinding[t];
    if (index >= 0) pose[static_cast<std::size_t>(index)] = tracks[t].Sample(time, pose[static_cast<std::size_t>(index)]);
  }
}

void Animator::WritePose(const AnimatorController& machine) {
  if (bindings_.empty()) return;
  Sample(machine, current_, poseA_);
  if (inTransition_) {
    Sample(machine, next_, poseB_);
    // The weight of next_, from 0 at the start of the blend to 1 at its end. The blend is written
    // back into poseA_, so the loop below works the same with or without one.
    const float weight = transitionDuration_ > 0.0f ? Mathf::Clamp01(transitionElapsed_ / transitionDuration_) : 1.0f;
    for (std::size_t i = 0; i < poseA_.size(); ++i) poseA_[i] = BonePose::Blend(poseA_[i], poseB_[i], weight);
  }
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& binding = bindings_[i];
    Transform* bone = binding.bone.get();
    if (bone == nullptr) continue;
    const BonePose& pose = poseA_[i];
    if (binding.positionMask != 0) {
      // Starts from the bone's present value and replaces the animated axes, so an axis that no
      // clip drives stays free for other code to move. Scale follows the same rule, whereas
      // rotation is written as a whole.
      Vector3 position = bone->localPosition();
      for (int axis = 0; axis < 3; ++axis) {
        if ((binding.positionMask & (1 << axis)) != 0) position[axis] = pose.position[axis];
      }
      bone->SetLocalPosition(position);
    }
    if (binding.rotation) bone->SetLocalRotation(pose.rotation);
    if (binding.scaleMask != 0) {
      Vector3 scale = bone->localScale();
      for (int axis = 0; axis < 3; ++axis) {
        if ((binding.scaleMask & (1 << axis)) != 0) scale[axis] = pose.scale[axis];
      }
      bone->SetLocalScale(scale);
    }
  }
}

}  // namespace engine
