/*
 * Looks up the plan for a requested message and paints its fill colour and tutorial picture on the
 * bar. SetProgressBar finds the plan by linear search, stores its index, recolours the fill at
 * once and hands the sprite to ChangeTutorialMent. That either swaps the picture on the spot or
 * starts a timed flip, and the stored routine handle lets a newer message stop an older flip. A
 * request with no matching plan leaves the bar as it was.
 */
#include "game/rounds/odd_or_even/progress_bar_odd_or_even.h"

#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/core/vector3.h"
#include "game/common/curve_manager.h"

namespace marudo {

ProgressBarTypeName ProgressBar_OddOrEven::NowTypeName() const {
  const bool valid = nowProgressBar_OddOrEvenPlan >= 0 &&
                     nowProgressBar_OddOrEvenPlan < static_cast<int>(progressBar_OddOrEvenPlans.size());
  return valid ? progressBar_OddOrEvenPlans[static_cast<std::size_t>(nowProgressBar_OddOrEvenPlan)].typeName : ProgressBarTypeName::None;
}

void ProgressBar_OddOrEven::InitializeProgressBar() { SetProgressBar(ProgressBarTypeName::PleaseSelect); }

void ProgressBar_OddOrEven::SetProgressBar(ProgressBarTypeName typeName) {
  // The index test matters before the first message: NowTypeName() then gives None, so a first
  // request for None would otherwise pass for already shown.
  if (nowProgressBar_OddOrEvenPlan >= 0 && NowTypeName() == typeName) return;
  for (std::size_t i = 0; i < progressBar_OddOrEvenPlans.size(); ++i) {
    if (progressBar_OddOrEvenPlans[i].typeName != typeName) continue;
    nowProgressBar_OddOrEvenPlan = static_cast<int>(i);
    const ProgressBar_OddOrEvenPlan& plan = progressBar_OddOrEvenPlans[i];
    ChangeFillRectColor(plan.fillRectColor);
    ChangeTutorialMent(plan.tutorialSprite, kChangeSeconds);
    return;
  }
  engine::Debug::LogError("ProgressBar_OddOrEven: progressBar_OddOrEvenPlans has no plan for " + std::string(ToString(typeName)) +
                              "; add one",
                          this);
}

void ProgressBar_OddOrEven::ChangeFillRectColor(const engine::Color& color) {
  if (engine::Image* fill = fillRect.get()) fill->color = color;
}

void ProgressBar_OddOrEven::ChangeTutorialMent(std::shared_ptr<engine::Sprite> sprite, float totalTime) {
  StopCoroutine(nowChangeTutorialImgRoutine);
  nowChangeTutorialImgRoutine = {};
  engine::Image* picture = tutorialImg.get();
  if (picture == nullptr) return;
  // Hidden, a bar shows its new picture at once.
  if (totalTime <= 0.0f || !gameObject().activeInHierarchy()) {
    picture->sprite = std::move(sprite);
    picture->SetNativeSize();
    return;
  }
  nowChangeTutorialImgRoutine = StartCoroutine(ChangeTutorialImgRoutine(std::move(sprite), totalTime));
}

engine::Routine ProgressBar_OddOrEven::ChangeTutorialImgRoutine(std::shared_ptr<engine::Sprite> sprite, float totalTime) {
  float elapsed = 0.0f;
  bool swapped = false;
  while (true) {
    elapsed += engine::Time::deltaTime();
    const float u = elapsed / totalTime;
    engine::Image* picture = tutorialImg.get();
    if (picture == nullptr) co_return;
    const CurveManager* curves = CurveManager::Instance();
    const float scale = curves != nullptr ? curves->mountainReverseCurv.Evaluate(u) : 1.0f;
    picture->transform().SetLocalScale({scale, scale, 1.0f});
    // The swap is tested before the end, so one long frame still changes the sprite: with 0.25 s
    // in total, a 0.3 s frame gives u = 1.2, swaps here and then finishes.
    if (!swapped && elapsed >= totalTime * 0.5f) {
      swapped = true;
      picture->sprite = sprite;
      picture->SetNativeSize();
    }
    if (u > 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace marudo
