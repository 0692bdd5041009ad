#pragma once
// The root component of a wearable template: the local placement the worn copy gets under its
// attachment point. A cloth template carries, instead of a worn object, a mesh whose shared
// material is the cloth.
#include "engine/core/mono_behaviour.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace marudo {

class SkinObj : public engine::MonoBehaviour {
 public:
  engine::Vector3 localPosOffset;
  engine::Quaternion localRotOffset;
  engine::Vector3 scaleOffset = engine::Vector3::one;

  // Authoring: takes the object's current local placement as its offsets, so a designer can
  // fit the skin by hand and keep the result.
  void Bake();
};

}  // namespace marudo
