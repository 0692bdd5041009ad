#include "game/rounds/mugungwha/light_txt_progress.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/vector3.h"

namespace marudo {

void LightTxtProgress::InitializeLightTxtProgress() { MakeStatus(LightTxtProgressStatusName::GreenLight); }

void LightTxtProgress::MakeStatus(LightTxtProgressStatusName status) {
  if (status == nowLightTxtProgressStatus) return;
  nowLightTxtProgressStatus = status;
  switch (status) {
    case LightTxtProgressStatusName::RedLight:
      if (simpleGaugeBar) simpleGaugeBar->targetPerone = 1.0f;
      ChangeLightTxtRed(true);
      break;
    case LightTxtProgressStatusName::GreenLight:
      if (simpleGaugeBar) simpleGaugeBar->targetPerone = 0.0f;
      ChangeLightTxtRed(false);
      break;
    case LightTxtProgressStatusName::None:
      ChangeLightTxtRed(false);
      break;
  }
}

void LightTxtProgress::ChangeLightTxtRed(bool isRed) {
  StopCoroutine(changeLightTxtRoutine);
  // The panel is hidden between rounds (the stage is assembled behind the black panel): an
  // unseen banner takes its end pose at once instead of running a routine it cannot run.
  if (!gameObject().activeInHierarchy()) {
    if (engine::Image* banner = lightTxtImg.get()) {
      banner->transform().SetLocalScale(engine::Vector3::one);
      banner->sprite = isRed ? redSpr : greenSpr;
    }
    return;
  }
  EnsureGaugeEasing();
  changeLightTxtRoutine = StartCoroutine(FlipRoutine(isRed));
}

void LightTxtProgress::OnEnable() { EnsureGaugeEasing(); }

void LightTxtProgress::EnsureGaugeEasing() {
  // The gauge's easing ends whenever the banner is hidden, and the gauge only restarts it on
  // its first show.
  SimpleGaugeBar* gauge = simpleGaugeBar.get();
  if (gauge != nullptr && !gauge->nowGaugeRoutine.IsRunning() && gauge->gameObject().activeInHierarchy()) {
    gauge->StartGaugeRoutine();
  }
}

engine::Routine LightTxtProgress::FlipRoutine(bool isRed) {
  const engine::Vector3 open = engine::Vector3::one;
  const engine::Vector3 shut(1.0f, 0.0f, 1.0f);
  bool swapped = false;
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    const float u = elapsed / kFlipSeconds;
    if (engine::Image* banner = lightTxtImg.get()) {
      banner->transform().SetLocalScale(engine::Vector3::Lerp(open, shut, engine::Mathf::Clamp01(scaleCurv.Evaluate(u))));
      if (!swapped && u > 0.5f) {
        banner->sprite = isRed ? redSpr : greenSpr;
        swapped = true;
      }
    }
    if (u > 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace marudo
