#include "game/rounds/odd_or_even/marble_displayer_fragment.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/vector3.h"
#include "game/common/curve_manager.h"

namespace marudo {

float MarbleDisplayerFragment::FillScale() const {
  const engine::Image* fill = fillImg.get();
  return fill != nullptr ? fill->transform().localScale().x : 0.0f;
}

void MarbleDisplayerFragment::SetFillScale(float scale) {
  if (engine::Image* fill = fillImg.get()) fill->transform().SetLocalScale(engine::Vector3::one * scale);
}

void MarbleDisplayerFragment::SetOn(bool b, float totalTime) {
  StopCoroutine(nowFillRoutine);
  nowFillRoutine = {};
  const float target = b ? 1.0f : 0.0f;
  // A routine cannot run on a hidden slot; it would never reach its target.
  if (totalTime <= 0.0f || !gameObject().activeInHierarchy()) {
    SetFillScale(target);
    return;
  }
  nowFillRoutine = StartCoroutine(FillRoutine(target, totalTime));
}

engine::Routine MarbleDisplayerFragment::FillRoutine(float target, float totalTime) {
  const float start = FillScale();
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    const float u = elapsed / totalTime;
    const CurveManager* curves = CurveManager::Instance();
    const float eased = curves != nullptr ? curves->easeOutCurv.Evaluate(u) : u;
    // Past the end the slot sits exactly on its target, whatever the curve does there.
    SetFillScale(u > 1.0f ? target : engine::Mathf::Lerp(start, target, engine::Mathf::Clamp01(eased)));
    if (u > 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace marudo
