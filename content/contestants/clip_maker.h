#pragma once
// Clips written as key poses: at each key time, the Euler angles (degrees, from the rest pose)
// of the bones the clip moves and the hips' offset from their rest position. A bone a clip
// moves somewhere but a key does not mention is at rest at that key, so every key is a whole
// pose and blends read cleanly.
//
// Angles on the body, facing +z: x < 0 swings a hanging limb forward and x > 0 back; on the
// torso and head x > 0 leans or nods forward; y > 0 turns to the body's right (+x); z > 0
// takes a hanging limb towards +x (the right arm out, the left arm in) and tilts the torso
// to its left.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/contestants/body_bones.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/vector3.h"

namespace content {

struct Pose {
  Pose() = default;
  Pose(std::vector<std::pair<Bone, engine::Vector3>> angles_, engine::Vector3 hips_ = {})
      : angles(std::move(angles_)), hips(hips_) {}

  std::vector<std::pair<Bone, engine::Vector3>> angles;
  engine::Vector3 hips;  // metres from the rest position
};

struct PoseKey {
  float time = 0.0f;  // seconds
  Pose pose;
};

// The clip's length is its last key's time; a looping clip should end on its first pose.
std::shared_ptr<engine::AnimationClip> MakeBodyClip(std::string name, bool loop, const std::vector<PoseKey>& keys);

// The same for a skeleton addressed by path (the devil's real hand).
struct PathPoseKey {
  float time = 0.0f;
  std::vector<std::pair<std::string_view, engine::Vector3>> angles;
};
std::shared_ptr<engine::AnimationClip> MakePathClip(std::string name, bool loop, const std::vector<PathPoseKey>& keys);

// Pose helpers shared by the clip sets.
Pose Mirror(const Pose& pose);  // left and right swapped, turns and tilts reversed

}  // namespace content
