#pragma once
// Keyframed motion of a skeleton: per bone, curves for its local position, rotation and scale.
// Bones are addressed by their path below the animated object ("Hips/Spine/Head"; "" is the
// object itself). Clips are assets held by std::shared_ptr and shared by every animator.
//
// An axis whose curve has no keys is not animated: sampling leaves it to the bone (or, in a
// blend, to the bone's rest pose). Rotation comes from quaternion keys (slerped) when there
// are any, else from x, y, z, w curves (normalised after sampling), else from Euler curves in
// degrees.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/bone_pose.h"
#include "engine/animation/wrap_mode.h"
#include "engine/core/animation_curve.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

class GameObject;

struct RotationKey {
  float time = 0.0f;  // seconds
  Quaternion value;
};

struct Vector3Key {
  float time = 0.0f;  // seconds
  Vector3 value;
};

struct BoneTrack {
  std::string path;
  std::array<AnimationCurve, 3> position;  // x, y, z
  std::array<AnimationCurve, 3> scale;
  std::vector<RotationKey> rotationKeys;   // sorted by time
  std::array<AnimationCurve, 4> rotation;  // x, y, z, w
  std::array<AnimationCurve, 3> eulerAngles;

  // Bit per axis (x = 1, y = 2, z = 4) that the track animates.
  int positionMask() const;
  int scaleMask() const;
  bool animatesRotation() const;

  // The pose at time (seconds, not wrapped), starting from rest for whatever is not animated.
  BonePose Sample(float time, const BonePose& rest) const;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name) : name(std::move(name)) {}

  std::string name;
  float frameRate = 60.0f;
  WrapMode wrapMode = WrapMode::Once;

  // Loop and PingPong clips repeat; the others hold their last pose.
  bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
  void SetLooping(bool loop) { wrapMode = loop ? WrapMode::Loop : WrapMode::Once; }

  // Seconds, the time of the last key of any curve (0 for a clip without keys).
  float length() const { return length_; }
  bool empty() const { return tracks_.empty(); }

  const std::vector<BoneTrack>& tracks() const { return tracks_; }
  const BoneTrack* FindTrack(std::string_view path) const;

  // property is "localPosition.x", "localRotation.w", "localScale.z" or "localEulerAngles.y"
  // (the "m_LocalPosition.x" spellings too); anything else logs a warning and is ignored.
  void SetCurve(std::string_view path, std::string_view property, AnimationCurve curve);
  void SetRotationKeys(std::string_view path, std::vector<RotationKey> keys);
  void AddRotationKey(std::string_view path, float time, const Quaternion& rotation);
  // Straight segments between the keys (tangents are the slopes).
  void SetPositionKeys(std::string_view path, const std::vector<Vector3Key>& keys);
  void SetScaleKeys(std::string_view path, const std::vector<Vector3Key>& keys);
  void ClearCurves();

  // Where in the clip a play time falls: wrapped for looping clips, clamped to the length
  // otherwise. Seconds.
  float WrapTime(float time) const;

  // Poses root's bones as at time (seconds, wrapped as above). Missing bones are skipped.
  void SampleAnimation(GameObject& root, float time) const;

  // Bumped by every change, so animators know to look at the tracks again.
  std::uint64_t version() const { return version_; }

 private:
  BoneTrack& Track(std::string_view path);
  void Changed();

  std::vector<BoneTrack> tracks_;
  float length_ = 0.0f;
  std::uint64_t version_ = 0;
};

}  // namespace engine
