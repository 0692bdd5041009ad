#pragma once
// The football the devils kick: at caught contestants under the red light, at a noticed walker.
#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"

namespace marudo {

class SoccerBall : public engine::MonoBehaviour {
 public:
  engine::RoutineHandle scaleRoutine;

  // Starts from scale 0 and grows to targetScale.
  void InitializeSoccerBall(const engine::Vector3& targetScale, float totalTime);
  // From the current local scale to targetScale over totalTime seconds along the curve
  // manager's easeOutCurv; a new change stops the running one.
  void SetScale(const engine::Vector3& targetScale, float totalTime);

 private:
  engine::Routine ScaleRoutine(engine::Vector3 targetScale, float totalTime);
};

}  // namespace marudo
