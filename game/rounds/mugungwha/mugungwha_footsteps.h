#pragma once
// The player's running steps: one footstep every stride of ground covered while running, so
// the steps come faster and louder with the run's force and speed (a speed booster doubles
// them). Sliding to a halt after letting go still patters; standing still is silent.
#include "engine/core/mono_behaviour.h"
#include "engine/core/vector3.h"

namespace marudo {

class MugungwhaFootsteps : public engine::MonoBehaviour {
 public:
  static constexpr float kStride = 2.4f;  // world units per step at the contestants' scale
  float covered = 0.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 last_;
};

}  // namespace marudo
