#pragma once
// A change eased over a length of game time, stepped once per frame:
//
//   StartCoroutine(EaseOverTime(0.3f, &curves->easeOutCurv,
//       [this, from, to](float eased) { transform().SetLocalScale(Vector3::Lerp(from, to, eased)); }));
//
// Each step adds the frame's delta time, then hands `apply` the curve's value at the elapsed
// fraction of `totalTime` (seconds; the fraction itself with no curve). The step that passes the
// end is the last, so the change lands where the curve ends. A change of no length takes one
// step at fraction 2, past any curve's end. `apply` may return false to end the change early
// (say, its target is gone); `curve` must outlive the routine (the routine's owner keeps it).
#include <type_traits>

#include "engine/core/animation_curve.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

template <class Apply>
Routine EaseOverTime(float totalTime, const AnimationCurve* curve, Apply apply) {
  float elapsed = 0.0f;
  while (true) {
    elapsed += Time::deltaTime();
    const float fraction = totalTime > 0.0f ? elapsed / totalTime : 2.0f;
    const float eased = curve != nullptr ? curve->Evaluate(fraction) : fraction;
    if constexpr (std::is_void_v<std::invoke_result_t<Apply&, float>>) {
      apply(eased);
    } else if (!apply(eased)) {
      co_return;
    }
    if (fraction > 1.0f) co_return;
    co_await NextFrame{};
  }
}

}  // namespace engine
