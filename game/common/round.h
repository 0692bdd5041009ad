#pragma once
// The round protocol. A round is the component on the root of its stage template:
//   1. InitializeRound — once, when the stage is assembled; what a round needs to set up
//      (the red-light round's grid, say) is stage data on the round, set by its content;
//   2. InGameRoutine — started on the round itself by the scene flow when the stage's
//      in-game scene begins, and waited for; it ends the round by asking the scene flow for
//      LevelClear or Fail;
//   3. AimCamera — asked every frame, while this round's stage is the current one, where the
//      main camera should go, so that each round keeps its own camera rules.
// The round dies with the stage copy at the next assembly; a retry plays a fresh copy.
#include "engine/core/mono_behaviour.h"
#include "engine/core/quaternion.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "game/common/scene_name.h"

namespace marudo {

class CameraPlan;

// Where the camera step moves the main camera this frame. Factors are the share of the way
// covered this frame (position clamped to 0…1 by the step, rotation by the quaternion blend).
struct CameraAim {
  engine::Vector3 position{};
  engine::Quaternion rotation = engine::Quaternion::identity;
  float positionFactor = 0.0f;
  float rotationFactor = 0.0f;
};

class RoundBase : public engine::MonoBehaviour {
 public:
  virtual void InitializeRound() {}

  virtual engine::Routine InGameRoutine() = 0;

  // `aim` arrives holding the plan's own target (its world position, its local rotation and
  // the plan's default factors, or a snap in TapToStart); a round changes what its scenes
  // need, e.g. adds its player's position. accumTime: seconds since the scene was entered.
  virtual void AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const {
    (void)scene;
    (void)plan;
    (void)accumTime;
    (void)aim;
  }
};

// The stage's tutorial panel, as stage assembly sees it; each round's panel adds its steps.
class ManualPanelBase : public engine::MonoBehaviour {
 public:
  virtual void InitializeManualPanel() {}
};

}  // namespace marudo
