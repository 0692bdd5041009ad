#pragma once
// Up to four bones moving one vertex, weights summing to 1. Rigid parts use one bone with
// weight 1.
namespace engine {

struct BoneWeight {
  int boneIndex0 = 0;
  int boneIndex1 = 0;
  int boneIndex2 = 0;
  int boneIndex3 = 0;
  float weight0 = 0.0f;
  float weight1 = 0.0f;
  float weight2 = 0.0f;
  float weight3 = 0.0f;

  static constexpr BoneWeight Rigid(int bone) { return BoneWeight{bone, 0, 0, 0, 1.0f, 0.0f, 0.0f, 0.0f}; }
};

}  // namespace engine
