/*
 * Scales the mark's own transform between hidden and shown. SetOn records the wanted state and
 * either writes the scale at once or hands it to ScaleRoutine, and InitializeStateDisplayer forces
 * the immediate path.
 */
#include "game/contestants/participant_state_displayer.h"

#include "engine/core/time.h"

namespace marudo {

void ParticipantStateDisplayer::InitializeStateDisplayer() { SetOn(false, 0.0f, true); }

void ParticipantStateDisplayer::SetOn(bool b, float totalTime, bool forceExcute) {
  if (!forceExcute && isOn == b) return;
  // isOn holds the requested state, not the finished one, so an unforced repeat during the scaling
  // is ignored.
  isOn = b;
  // Two live routines would both write the scale every frame.
  StopCoroutine(nowScaleRoutine);
  nowScaleRoutine = {};
  engine::Vector3 target = engine::Vector3::one * (b ? kShownScale : 0.0f);
  // Done here rather than in a routine so that a mark on an inactive object still jumps.
  if (totalTime <= 0.0f) {
    transform().SetLocalScale(target);
    return;
  }
  nowScaleRoutine = StartCoroutine(ScaleRoutine(target, totalTime));
}

engine::Routine ParticipantStateDisplayer::ScaleRoutine(engine::Vector3 target, float totalTime) {
  engine::Vector3 start = transform().localScale();
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    float ratio = elapsed / totalTime;
    transform().SetLocalScale(engine::Vector3::Lerp(start, target, ratio));
    // Tested after the write, so the step that reaches the end is applied too.
    if (ratio >= 1.0f) break;
    co_await engine::NextFrame{};
  }
}

}  // namespace marudo
