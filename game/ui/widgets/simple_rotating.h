#pragma once
// A constant spin about the local axes, stepped with physics so its speed does not depend on
// the frame rate.
#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"

namespace marudo {

enum class RotatingPattern { PersistantRotate = 0 };

class SimpleRotating : public engine::MonoBehaviour {
 public:
  RotatingPattern nowRotatingPattern = RotatingPattern::PersistantRotate;
  bool playOnAwake = true;
  // Degrees per second about the local x, y and z axes.
  engine::Vector3 persistantRotatingVec;
  engine::RoutineHandle nowRotatingRoutine;

  void RotateStart(bool b);
  bool IsPersistantRotate() const { return nowRotatingPattern == RotatingPattern::PersistantRotate; }

 protected:
  void Start() override;

 private:
  engine::Routine RotatingRoutine();
};

}  // namespace marudo
