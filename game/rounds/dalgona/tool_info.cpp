/*
 * Shows or hides one tool by scaling it. SetOn records the state and switches the special objects
 * at once, while the scale either jumps or is eased by a coroutine over the next frames.
 */
#include "game/rounds/dalgona/tool_info.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"

namespace marudo {

void ToolInfo::SetOn(bool b, bool usePerformance) {
  isActive = b;
  SetScale(b, usePerformance);
  for (const auto& object : specialObjs) {
    if (object) object->SetActive(b);
  }
}

void ToolInfo::SetScale(bool b, bool usePerformance) {
  // An older animation left running would keep writing its own scale against the new target.
  StopCoroutine(nowScaleRoutine);
  nowScaleRoutine = {};
  const float target = b ? targetScaleFactor : 0.0f;
  const float speed = b ? speed_show : speed_hide;
  if (!usePerformance) {
    transform().SetLocalScale(engine::Vector3::one * target);
    return;
  }
  nowScaleRoutine = StartCoroutine(ScaleRoutine(target, speed));
}

engine::Routine ToolInfo::ScaleRoutine(float target, float speed) {
  // Starting from the present scale lets a show that interrupts a hide carry on without a jump.
  const float start = transform().localScale().x;
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime() * speed;
    transform().SetLocalScale(engine::Vector3::one * engine::Mathf::Lerp(start, target, elapsed));
    if (elapsed > 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}

engine::GameObject* ToolInfo::SpecialObj(int index) const {
  if (index < 0 || index >= static_cast<int>(specialObjs.size())) return nullptr;
  return specialObjs[static_cast<std::size_t>(index)].get();
}

}  // namespace marudo
