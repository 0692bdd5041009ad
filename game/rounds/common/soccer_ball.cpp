/*
 * Grows or shrinks the ball with one coroutine that eases the local scale frame by frame. Each new
 * change stops the previous routine first, since two running at once would both write the scale.
 */
#include "game/rounds/common/soccer_ball.h"

#include "engine/core/time.h"
#include "game/common/curve_manager.h"

namespace marudo {

void SoccerBall::InitializeSoccerBall(const engine::Vector3& targetScale, float totalTime) {
  transform().SetLocalScale(engine::Vector3::zero);
  SetScale(targetScale, totalTime);
}

void SoccerBall::SetScale(const engine::Vector3& targetScale, float totalTime) {
  StopCoroutine(scaleRoutine);
  scaleRoutine = StartCoroutine(ScaleRoutine(targetScale, totalTime));
}

// Takes the target by value because the coroutine outlives the caller's argument.
engine::Routine SoccerBall::ScaleRoutine(engine::Vector3 targetScale, float totalTime) {
  const engine::Vector3 start = transform().localScale();
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    // A total time of zero or less gives 1, so the target is reached on the first pass.
    const float u = totalTime > 0.0f ? elapsed / totalTime : 1.0f;
    const CurveManager* curves = CurveManager::Instance();
    const float eased = curves != nullptr ? curves->easeOutCurv.Evaluate(u > 1.0f ? 1.0f : u) : u;
    // The last step uses exactly 1, so the ball ends on the target whatever value the curve ends
    // with.
    transform().SetLocalScale(engine::Vector3::LerpUnclamped(start, targetScale, u >= 1.0f ? 1.0f : eased));
    if (u >= 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace marudo
