#pragma once
// A light set-up under a scene plan. Only the authoring preview reads it; in play the
// directional light stays as designed.
#include "engine/core/mono_behaviour.h"

namespace marudo {

class LightPlan : public engine::MonoBehaviour {
 public:
  float lightPosSpeed = 1.0f;
  float lightRotSpeed = 1.0f;

  // Authoring: gives the main light this plan's local rotation.
  void PreviewCameraPlan() const;
};

}  // namespace marudo
