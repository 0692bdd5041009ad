#pragma once
// The state mark floating above a contestant: grown to 0.6 to show it, shrunk to 0 to hide it.
#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"

namespace marudo {

class ParticipantStateDisplayer : public engine::MonoBehaviour {
 public:
  engine::RoutineHandle nowScaleRoutine;
  bool isOn = false;

  // Hidden at once, whatever isOn said.
  void InitializeStateDisplayer();
  // Unless forceExcute, nothing happens when the mark already is in that state. Otherwise the
  // running scale change stops and a new one runs linearly from the current scale over
  // totalTime seconds (0: at once).
  void SetOn(bool b, float totalTime, bool forceExcute);

  static constexpr float kShownScale = 0.6f;

 private:
  engine::Routine ScaleRoutine(engine::Vector3 target, float totalTime);
};

}  // namespace marudo
