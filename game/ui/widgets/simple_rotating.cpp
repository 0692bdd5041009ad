#include "game/ui/widgets/simple_rotating.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace marudo {

void SimpleRotating::Start() {
  if (playOnAwake) RotateStart(true);
}

void SimpleRotating::RotateStart(bool b) {
  StopCoroutine(nowRotatingRoutine);
  nowRotatingRoutine = {};
  if (b) nowRotatingRoutine = StartCoroutine(RotatingRoutine());
}

engine::Routine SimpleRotating::RotatingRoutine() {
  // The routine belongs to this component, so it ends with the object; no liveness check.
  while (IsPersistantRotate()) {
    co_await engine::WaitForFixedUpdate{};
    transform().Rotate(persistantRotatingVec * engine::Time::fixedDeltaTime(), engine::Space::Self);
  }
}

}  // namespace marudo
