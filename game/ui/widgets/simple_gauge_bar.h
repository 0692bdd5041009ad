#pragma once
// A fill gauge that eases towards targetPerone by a fixed fraction of the remaining distance
// every frame (not per second), with an optional knob riding along the bar.
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace marudo {

class SimpleGaugeBar : public engine::MonoBehaviour {
 public:
  bool playOnAwake = false;
  engine::Ref<engine::Image> background;
  // Its fill amount 0…1 is the gauge.
  engine::Ref<engine::Image> fillRect;
  bool usingKnob = false;
  engine::Ref<engine::Image> knob;
  // Its width is the knob's travel, centred on the bar.
  engine::Ref<engine::Image> knobStandardImg;
  engine::RoutineHandle nowGaugeRoutine;
  float targetPerone = 0.0f;
  float lerpSpeed = 0.125f;

  void StartGaugeRoutine();
  void StopGaugeRoutine();
  void SetPeroneManual(float perone);
  // One easing step.
  void RefreshGaugeRoutine();

 protected:
  void Start() override;

 private:
  engine::Routine GaugeRoutine();
};

}  // namespace marudo
