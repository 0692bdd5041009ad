#pragma once
// Count-down digits (three, two, one): each digit image is folded flat when the scene starts
// and scaled by a curve when a round shows it.
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "engine/ui/image.h"

namespace marudo {

class CounterUi : public engine::MonoBehaviour {
 public:
  // One image per digit.
  std::vector<engine::Ref<engine::Image>> counters;
  // Blend factor over normalised time, clamped to 0…1 when read.
  engine::AnimationCurve nCurv;
  engine::RoutineHandle setCounterScaleRoutine;

  void InitializeCounterUi();
  // Stops a running digit animation and starts this one.
  void SetCounterScale(int i, engine::Vector3 target, float totalTime);
  // From digit i's current scale towards target over totalTime seconds.
  engine::Routine SetCounterScaleRoutine(int i, engine::Vector3 target, float totalTime);

 protected:
  void Start() override;
};

}  // namespace marudo
