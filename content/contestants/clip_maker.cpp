/*
 * Turns lists of key poses into animation clips. Both makers first collect whatever is moved in at
 * least one key, then write a rotation key at every key time for each of those, with a zero angle
 * where a pose leaves it out. Mirror works a step earlier, on a pose, so a clip can reuse one
 * side's pose for the other.
 */
#include "content/contestants/clip_maker.h"

#include <algorithm>
#include <set>

#include "engine/core/quaternion.h"

namespace content {

namespace {

using engine::Quaternion;
using engine::Vector3;

// The first entry for the bone wins; a bone not listed gives zero, which is the rest pose.
Vector3 AngleOf(const std::vector<std::pair<Bone, Vector3>>& angles, Bone bone) {
  for (const auto& [b, angle] : angles) {
    if (b == bone) return angle;
  }
  return Vector3::zero;
}

Bone Opposite(Bone bone) {
  switch (bone) {
    case Bone::UpperArm_L: return Bone::UpperArm_R;
    case Bone::LowerArm_L: return Bone::LowerArm_R;
    case Bone::Hand_L: return Bone::Hand_R;
    case Bone::UpperArm_R: return Bone::UpperArm_L;
    case Bone::LowerArm_R: return Bone::LowerArm_L;
    case Bone::Hand_R: return Bone::Hand_L;
    case Bone::UpperLeg_L: return Bone::UpperLeg_R;
    case Bone::LowerLeg_L: return Bone::LowerLeg_R;
    case Bone::Foot_L: return Bone::Foot_R;
    case Bone::UpperLeg_R: return Bone::UpperLeg_L;
    case Bone::LowerLeg_R: return Bone::LowerLeg_L;
    case Bone::Foot_R: return Bone::Foot_L;
    default: return bone;
  }
}

}  // namespace

std::shared_ptr<engine::AnimationClip> MakeBodyClip(std::string name, bool loop, const std::vector<PoseKey>& keys) {
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name));
  clip->SetLooping(loop);
  std::set<Bone> moved;
  bool hipsMove = false;
  for (const PoseKey& key : keys) {
    for (const auto& [bone, angle] : key.pose.angles) moved.insert(bone);
    if (key.pose.hips != Vector3::zero) hipsMove = true;
  }
  for (Bone bone : moved) {
    std::vector<engine::RotationKey> rotations;
    for (const PoseKey& key : keys) rotations.push_back({key.time, Quaternion::Euler(AngleOf(key.pose.angles, bone))});
    clip->SetRotationKeys(PathOf(bone), std::move(rotations));
  }
  // A clip whose poses all leave the hips at rest gets no position curve. The curve holds full
  // local positions, so the rest position is added back to the offsets.
  if (hipsMove) {
    std::vector<engine::Vector3Key> positions;
    for (const PoseKey& key : keys) positions.push_back({key.time, Info(Bone::Hips).restPosition + key.pose.hips});
    clip->SetPositionKeys(PathOf(Bone::Hips), positions);
  }
  return clip;
}

std::shared_ptr<engine::AnimationClip> MakePathClip(std::string name, bool loop, const std::vector<PathPoseKey>& keys) {
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name));
  clip->SetLooping(loop);
  std::set<std::string_view> moved;
  for (const PathPoseKey& key : keys) {
    for (const auto& [path, angle] : key.angles) moved.insert(path);
  }
  for (std::string_view path : moved) {
    std::vector<engine::RotationKey> rotations;
    for (const PathPoseKey& key : keys) {
      Vector3 angle = Vector3::zero;
      for (const auto& [p, a] : key.angles) {
        // The scan runs to the end, so a path listed twice in a key takes its last angle, unlike
        // AngleOf.
        if (p == path) angle = a;
      }
      rotations.push_back({key.time, Quaternion::Euler(angle)});
    }
    clip->SetRotationKeys(path, std::move(rotations));
  }
  return clip;
}

// A reflection in the plane between left and right: rotation about x survives, while y and z
// change sign. A left upper arm at {40, 0, -8} becomes a right one at {40, 0, 8}.
Pose Mirror(const Pose& pose) {
  Pose mirrored;
  mirrored.hips = {-pose.hips.x, pose.hips.y, pose.hips.z};
  for (const auto& [bone, angle] : pose.angles) mirrored.angles.push_back({Opposite(bone), {angle.x, -angle.y, -angle.z}});
  return mirrored;
}

}  // namespace content
