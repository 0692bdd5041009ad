#pragma once
// One slot of the marble counter: a background and a fill picture that grows in when the slot
// is switched on and shrinks away when it is switched off.
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace marudo {

class MarbleDisplayerFragment : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Image> fillImg;
  engine::RoutineHandle nowFillRoutine;

  // The fill's scale to 1 (b) or 0 along the ease-out curve over totalTime seconds; a running
  // change is stopped first. A total time of 0, or a slot not on screen, lands at once.
  void SetOn(bool b, float totalTime);
  // The fill's current scale, 0 (empty) to 1 (filled).
  float FillScale() const;

 private:
  engine::Routine FillRoutine(float target, float totalTime);
  void SetFillScale(float scale);
};

}  // namespace marudo
