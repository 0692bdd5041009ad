/*
 * Runs a coroutine that eases the fill image towards targetPerone once a frame and places the
 * optional knob. The loop has no end of its own, so it keeps following new targets until
 * StopGaugeRoutine.
 */
#include "game/ui/widgets/simple_gauge_bar.h"

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/ui/rect_transform.h"

namespace marudo {

void SimpleGaugeBar::Start() {
  if (playOnAwake) StartGaugeRoutine();
}

void SimpleGaugeBar::StartGaugeRoutine() {
  engine::Debug::Log("Pennow Gauge Routine Started");
  // Without this stop, a second start would leave two loops easing the same fill, doubling its
  // speed.
  StopCoroutine(nowGaugeRoutine);
  nowGaugeRoutine = StartCoroutine(GaugeRoutine());
}

void SimpleGaugeBar::StopGaugeRoutine() {
  engine::Debug::Log("Pennow Gauge Routine Stopped");
  StopCoroutine(nowGaugeRoutine);
  nowGaugeRoutine = {};
}

void SimpleGaugeBar::SetPeroneManual(float perone) {
  targetPerone = perone;
  if (engine::Image* fill = fillRect.get()) fill->SetFillAmount(perone);
}

void SimpleGaugeBar::RefreshGaugeRoutine() {
  if (engine::Image* fill = fillRect.get()) {
    // With lerpSpeed 0.125 and target 1, an empty bar goes to 0.125, then about 0.234.
    fill->SetFillAmount(engine::Mathf::Lerp(fill->fillAmount(), targetPerone, lerpSpeed));
  }
  if (!usingKnob) return;
  engine::Image* knobImage = knob.get();
  engine::Image* track = knobStandardImg.get();
  if (knobImage == nullptr || track == nullptr || track->rectTransform() == nullptr) return;
  float width = track->rectTransform()->rect().width;
  engine::Transform& knobTr = knobImage->transform();
  engine::Vector3 position = knobTr.localPosition();
  // The knob takes the target directly, not the eased fill: width 200 and target 0.75 give x = 50.
  position.x = engine::Mathf::Lerp(-width / 2.0f, width / 2.0f, targetPerone);
  knobTr.SetLocalPosition(position);
}

engine::Routine SimpleGaugeBar::GaugeRoutine() {
  while (true) {
    RefreshGaugeRoutine();
    co_await engine::NextFrame{};
  }
}

}  // namespace marudo
