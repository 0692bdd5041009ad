/*
 * Fades and turns a light cone by moving one float property of its material in a straight line
 * from its present value to a target. Alpha and rotation have separate routine handles, so both
 * can run together while a new call replaces only its own kind and carries on from the value
 * reached.
 */
#include "game/rounds/mugungwha/red_light.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace marudo {

void RedLight::InitializeRedLight() { SetAlpha(0.0f, 0.0f); }

void RedLight::SetAlpha(float f, float totalTime) {
  StopCoroutine(nowAlphaRoutine);
  nowAlphaRoutine = StartCoroutine(FloatRoutine(kAlphaProperty, f, totalTime));
}

void RedLight::SetRotate(float f, float totalTime) {
  StopCoroutine(nowRotateRoutine);
  nowRotateRoutine = StartCoroutine(FloatRoutine(kRotateProperty, f, totalTime));
}

engine::Material* RedLight::ConeMaterial() {
  engine::Renderer* renderer = GetComponent<engine::Renderer>();
  return renderer != nullptr ? renderer->material().get() : nullptr;
}

engine::Routine RedLight::FloatRoutine(const char* property, float target, float totalTime) {
  engine::Material* material = ConeMaterial();
  if (material == nullptr) co_return;
  const float start = material->GetFloat(property);
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    // A total time of zero gives an infinite ratio, so the first pass writes the target and ends;
    // this relies on Lerp holding the ratio at 1.
    const float ratio = totalTime > 0.0f ? elapsed / totalTime : engine::Mathf::Infinity;
    // The renderer keeps its own copy for its lifetime, which bounds this routine's.
    if ((material = ConeMaterial()) == nullptr) co_return;
    material->SetFloat(property, engine::Mathf::Lerp(start, target, ratio));
    if (ratio > 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace marudo
