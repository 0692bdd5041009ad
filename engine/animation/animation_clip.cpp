/*
 * Stores keyframe tracks per bone path and turns a time into local poses. The setters find or
 * create a track, replace part of it and finish with Changed, which recomputes the clip's length
 * and raises its version. Sampling goes the other way: WrapTime folds a play time into the clip,
 * then BoneTrack::Sample starts from a given rest pose and overwrites what the track has keys for.
 * Keys must stay in time order, since both the length and the rotation lookup depend on it.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// Sets bit 1 << axis for a curve with keys, so keys on x and z give 1 + 4 = 5.
int MaskOf(const std::array<AnimationCurve, 3>& curves) {
  int mask = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (!curves[static_cast<std::size_t>(axis)].keys.empty()) mask |= 1 << axis;
  }
  return mask;
}

// value comes in as the fallback and is overwritten per axis, so an axis without keys passes
// through unchanged.
Vector3 SampleAxes(const std::array<AnimationCurve, 3>& curves, float time, Vector3 value) {
  for (int axis = 0; axis < 3; ++axis) {
    const AnimationCurve& curve = curves[static_cast<std::size_t>(axis)];
    if (!curve.keys.empty()) value[axis] = curve.Evaluate(time);
  }
  return value;
}

// Trusts the last element to be the latest, so the curve's keys need to be in time order.
float LastKeyTime(const AnimationCurve& curve) { return curve.keys.empty() ? 0.0f : curve.keys.back().time; }

// Builds the three axis curves from whole-vector keys, so a non-empty list animates all three axes
// and an empty one animates none. For keys at 0, 2 and 4 seconds with x = 0, 4, 4, the middle key
// gets an incoming slope of 2 and an outgoing slope of 0.
std::array<AnimationCurve, 3> LinearCurves(const std::vector<Vector3Key>& keys) {
  std::vector<Vector3Key> sorted = keys;
  // The stable sort keeps keys with equal times in the caller's order. Their dt is 0, and the
  // slopes below then fall back to 0 instead of dividing by it.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Vector3Key& a, const Vector3Key& b) { return a.time < b.time; });
  std::array<AnimationCurve, 3> curves;
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<Keyframe> frames;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      // Each key carries the slope of the segment on either side, so segments are straight.
      float in = 0.0f, out = 0.0f;
      if (i > 0) {
        const float dt = sorted[i].time - sorted[i - 1].time;
        in = dt > 0.0f ? (sorted[i].value[axis] - sorted[i - 1].value[axis]) / dt : 0.0f;
      }
      if (i + 1 < sorted.size()) {
        const float dt = sorted[i + 1].time - sorted[i].time;
        out = dt > 0.0f ? (sorted[i + 1].value[axis] - sorted[i].value[axis]) / dt : 0.0f;
      }
      frames.emplace_back(sorted[i].time, sorted[i].value[axis], in, out);
    }
    curves[static_cast<std::size_t>(axis)].SetKeys(std::move(frames));
  }
  return curves;
}

}  // namespace

int BoneTrack::positionMask() const { return MaskOf(position); }
int BoneTrack::scaleMask() const { return MaskOf(scale); }

bool BoneTrack::animatesRotation() const {
  if (!rotationKeys.empty()) return true;
  for (const AnimationCurve& curve : rotation) {
    if (!curve.keys.empty()) return true;
  }
  return MaskOf(eulerAngles) != 0;
}

// Three rotation sources are tried in a fixed order and the first with keys wins; the others are
// ignored, not mixed in. animatesRotation checks the same three sources.
BonePose BoneTrack::Sample(float time, const BonePose& rest) const {
  BonePose pose = rest;
  pose.position = SampleAxes(position, time, rest.position);
  pose.scale = SampleAxes(scale, time, rest.scale);
  if (!rotationKeys.empty()) {
    if (time <= rotationKeys.front().time) {
      pose.rotation = rotationKeys.front().value;
    } else if (time >= rotationKeys.back().time) {
      pose.rotation = rotationKeys.back().value;
    } else {
      // Finds the first key later than time. The two branches above have handled both ends, so
      // right is neither the first key nor past the last, and right - 1 exists. With keys at 0, 1
      // and 3 and time 2, it blends from 1 to 3 with weight 0.5.
      auto right = std::upper_bound(rotationKeys.begin(), rotationKeys.end(), time,
                                    [](float t, const RotationKey& k) { return t < k.time; });
      const RotationKey& k1 = *right;
      const RotationKey& k0 = *(right - 1);
      const float span = k1.time - k0.time;
      pose.rotation = span > 0.0f ? Quaternion::Slerp(k0.value, k1.value, (time - k0.time) / span) : k1.value;
    }
  } else if (std::any_of(rotation.begin(), rotation.end(), [](const AnimationCurve& c) { return !c.keys.empty(); })) {
    Quaternion q = rest.rotation;
    // The order must match the rotation array. A component without a curve keeps the rest value,
    // and since separately sampled components rarely form a unit quaternion, the result is
    // normalised.
    float* components[4] = {&q.x, &q.y, &q.z, &q.w};
    for (std::size_t i = 0; i < 4; ++i) {
      if (!rotation[i].keys.empty()) *components[i] = rotation[i].Evaluate(time);
    }
    pose.rotation = q.normalized();
  } else if (MaskOf(eulerAngles) != 0) {
    // Axes without keys take the rest rotation's Euler angles, so a track may animate a single
    // angle.
    pose.rotation = Quaternion::Euler(SampleAxes(eulerAngles, time, rest.rotation.eulerAngles()));
  }
  return pose;
}

// Matches the whole path exactly and gives null when there is none. The pointer refers into
// tracks_, so adding or removing a track can invalidate it.
const BoneTrack* AnimationClip::FindTrack(std::string_view path) const {
  auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const BoneTrack& t) { return t.path == path; });
  return it != tracks_.end() ? &*it : nullptr;
}

// Finds or creates. It does not call Changed, so the caller must do so after its edit, and the
// reference lasts just until tracks_ next grows or shrinks.
BoneTrack& AnimationClip::Track(std::string_view path) {
  auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const BoneTrack& t) { return t.path == path; });
  if (it != tracks_.end()) return *it;
  tracks_.push_back(BoneTrack{});
  tracks_.back().path = std::string(path);
  return tracks_.back();
}

// Has to follow any edit of the tracks: Animator mixes version_ into its binding signature and
// would otherwise go on using old bindings. Curves that a higher-ranked rotation source hides
// still count towards the length.
void AnimationClip::Changed() {
  float last = 0.0f;
  for (const BoneTrack& track : tracks_) {
    for (const auto& curve : track.position) last = std::max(last, LastKeyTime(curve));
    for (const auto& curve : track.scale) last = std::max(last, LastKeyTime(curve));
    for (const auto& curve : track.rotation) last = std::max(last, LastKeyTime(curve));
    for (const auto& curve : track.eulerAngles) last = std::max(last, LastKeyTime(curve));
    if (!track.rotationKeys.empty()) last = std::max(last, track.rotationKeys.back().time);
  }
  length_ = last;
  ++version_;
}

void AnimationClip::SetCurve(std::string_view path, std::string_view property, AnimationCurve curve) {
  std::string_view name = property;
  // Both spellings end up in one form: "m_LocalPosition.x" becomes "LocalPosition.x", with its dot
  // at index 13 and a size of 15. The size check below therefore demands exactly one character
  // after the last dot.
  if (name.rfind("m_", 0) == 0) name.remove_prefix(2);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 2 != name.size()) {
    Debug::LogWarning("AnimationClip '" + this->name + "': unknown property '" + std::string(property) +
                      "'; use localPosition.x, localRotation.w, localScale.y or localEulerAngles.z");
    return;
  }
  const std::string_view group = name.substr(0, dot);
  const char axis = name[dot + 1];
  const int xyz = axis == 'x' ? 0 : axis == 'y' ? 1 : axis == 'z' ? 2 : axis == 'w' ? 3 : -1;
  auto pick3 = [&](std::array<AnimationCurve, 3>& curves) -> AnimationCurve* {
    // w maps to 3, which just the quaternion curves accept; for a three-axis group it yields null
    // and ends in the warning.
    return xyz >= 0 && xyz < 3 ? &curves[static_cast<std::size_t>(xyz)] : nullptr;
  };
  AnimationCurve* target = nullptr;
  BoneTrack& track = Track(path);
  if (group == "LocalPosition" || group == "localPosition") {
    target = pick3(track.position);
  } else if (group == "LocalScale" || group == "localScale") {
    target = pick3(track.scale);
  } else if (group == "LocalRotation" || group == "localRotation") {
    target = xyz >= 0 ? &track.rotation[static_cast<std::size_t>(xyz)] : nullptr;
  } else if (group == "LocalEulerAngles" || group == "localEulerAngles" || group == "localEulerAnglesRaw" ||
             group == "LocalEulerAnglesRaw") {
    target = pick3(track.eulerAngles);
  }
  if (target == nullptr) {
    Debug::LogWarning("AnimationClip '" + this->name + "': unknown property '" + std::string(property) +
                      "'; use localPosition.x, localRotation.w, localScale.y or localEulerAngles.z");
    // Track may have added an entry for this path before the property proved unknown, so a track
    // without keys is taken out again. The pointer difference gives its index in the vector.
    if (track.positionMask() == 0 && track.scaleMask() == 0 && !track.animatesRotation()) {
      tracks_.erase(tracks_.begin() + (&track - tracks_.data()));
    }
    return;
  }
  *target = std::move(curve);
  Changed();
}

void AnimationClip::SetRotationKeys(std::string_view path, std::vector<RotationKey> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
  for (RotationKey& key : keys) key.value = key.value.normalized();
  Track(path).rotationKeys = std::move(keys);
  Changed();
}

void AnimationClip::AddRotationKey(std::string_view path, float time, const Quaternion& rotation) {
  auto& keys = Track(path).rotationKeys;
  // Finds the first key not earlier than time, which is either the key to replace or the insertion
  // point that keeps the order. Adding 1 to keys at 0 and 2 inserts between them; adding 2
  // replaces the last value.
  auto at = std::lower_bound(keys.begin(), keys.end(), time, [](const RotationKey& k, float t) { return k.time < t; });
  if (at != keys.end() && at->time == time) {
    at->value = rotation.normalized();
  } else {
    keys.insert(at, RotationKey{time, rotation.normalized()});
  }
  Changed();
}

void AnimationClip::SetPositionKeys(std::string_view path, const std::vector<Vector3Key>& keys) {
  Track(path).position = LinearCurves(keys);
  Changed();
}

void AnimationClip::SetScaleKeys(std::string_view path, const std::vector<Vector3Key>& keys) {
  Track(path).scale = LinearCurves(keys);
  Changed();
}

void AnimationClip::ClearCurves() {
  tracks_.clear();
  Changed();
}

float AnimationClip::WrapTime(float time) const {
  if (length_ <= 0.0f) return 0.0f;
  if (!isLooping()) return std::clamp(time, 0.0f, length_);
  // floor, unlike truncation, also wraps negative times: for length 2 and time -0.5, cycles is -1
  // and local is 1.5.
  const float cycles = std::floor(time / length_);
  float local = time - cycles * length_;
  // Odd cycles run backwards, so with length 2 a time of 2.5 gives 1.5. The test is != 0 because a
  // negative odd number % 2 is -1.
  if (wrapMode == WrapMode::PingPong && static_cast<long long>(cycles) % 2 != 0) local = length_ - local;
  return local;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  const float local = WrapTime(time);
  Transform& base = root.transform();
  for (const BoneTrack& track : tracks_) {
    Transform* bone = track.path.empty() ? &base : base.Find(track.path);
    if (bone == nullptr) continue;
    // The bone's current pose serves as rest, so axes without keys are written back with the value
    // they already had.
    const BonePose rest{bone->localPosition(), bone->localRotation(), bone->localScale()};
    const BonePose pose = track.Sample(local, rest);
    if (track.positionMask() != 0) bone->SetLocalPosition(pose.position);
    if (track.animatesRotation()) bone->SetLocalRotation(pose.rotation);
    if (track.scaleMask() != 0) bone->SetLocalScale(pose.scale);
  }
}

}  // namespace engine
