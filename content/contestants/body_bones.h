#pragma once
// The contestant skeleton: bone names, the paths the clips address them by (below the body
// root, where the animator sits), and their rest placement. Units are metres at scale 1; the
// root stands on the ground, the body faces +z and its left is -x.
#include <array>
#include <string_view>

#include "engine/core/vector3.h"

namespace content {

enum class Bone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  UpperArm_L,
  LowerArm_L,
  Hand_L,
  UpperArm_R,
  LowerArm_R,
  Hand_R,
  UpperLeg_L,
  LowerLeg_L,
  Foot_L,
  UpperLeg_R,
  LowerLeg_R,
  Foot_R,
};

inline constexpr int kBoneCount = 17;

struct BoneInfo {
  Bone bone;
  std::string_view name;
  std::string_view path;
  int parent;  // index into kBones, -1 for the body root
  engine::Vector3 restPosition;
};

// Parents come before their children.
inline constexpr std::array<BoneInfo, kBoneCount> kBones{{
    {Bone::Hips, "Hips", "Hips", -1, {0.0f, 0.55f, 0.0f}},
    {Bone::Spine, "Spine", "Hips/Spine", 0, {0.0f, 0.1f, 0.0f}},
    {Bone::Chest, "Chest", "Hips/Spine/Chest", 1, {0.0f, 0.17f, 0.0f}},
    {Bone::Neck, "Neck", "Hips/Spine/Chest/Neck", 2, {0.0f, 0.17f, 0.0f}},
    {Bone::Head, "Head", "Hips/Spine/Chest/Neck/Head", 3, {0.0f, 0.05f, 0.0f}},
    {Bone::UpperArm_L, "UpperArm_L", "Hips/Spine/Chest/UpperArm_L", 2, {-0.19f, 0.12f, 0.0f}},
    {Bone::LowerArm_L, "LowerArm_L", "Hips/Spine/Chest/UpperArm_L/LowerArm_L", 5, {0.0f, -0.21f, 0.0f}},
    {Bone::Hand_L, "Hand_L", "Hips/Spine/Chest/UpperArm_L/LowerArm_L/Hand_L", 6, {0.0f, -0.19f, 0.0f}},
    {Bone::UpperArm_R, "UpperArm_R", "Hips/Spine/Chest/UpperArm_R", 2, {0.19f, 0.12f, 0.0f}},
    {Bone::LowerArm_R, "LowerArm_R", "Hips/Spine/Chest/UpperArm_R/LowerArm_R", 8, {0.0f, -0.21f, 0.0f}},
    {Bone::Hand_R, "Hand_R", "Hips/Spine/Chest/UpperArm_R/LowerArm_R/Hand_R", 9, {0.0f, -0.19f, 0.0f}},
    {Bone::UpperLeg_L, "UpperLeg_L", "Hips/UpperLeg_L", 0, {-0.09f, -0.03f, 0.0f}},
    {Bone::LowerLeg_L, "LowerLeg_L", "Hips/UpperLeg_L/LowerLeg_L", 11, {0.0f, -0.25f, 0.0f}},
    {Bone::Foot_L, "Foot_L", "Hips/UpperLeg_L/LowerLeg_L/Foot_L", 12, {0.0f, -0.24f, 0.0f}},
    {Bone::UpperLeg_R, "UpperLeg_R", "Hips/UpperLeg_R", 0, {0.09f, -0.03f, 0.0f}},
    {Bone::LowerLeg_R, "LowerLeg_R", "Hips/UpperLeg_R/LowerLeg_R", 14, {0.0f, -0.25f, 0.0f}},
    {Bone::Foot_R, "Foot_R", "Hips/UpperLeg_R/LowerLeg_R/Foot_R", 15, {0.0f, -0.24f, 0.0f}},
}};

constexpr const BoneInfo& Info(Bone bone) { return kBones[static_cast<int>(bone)]; }
constexpr std::string_view PathOf(Bone bone) { return Info(bone).path; }

}  // namespace content
