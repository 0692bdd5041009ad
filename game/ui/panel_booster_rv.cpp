/*
 * Offers one booster per stage in exchange for a rewarded video. InitializeBoosterRVpanel picks
 * the stage's plan and shows the button, and a click only asks AdPacing for the video. The booster
 * takes effect in WhenSuccessBoosterRV, which marks the plan as activated and raises
 * onBoosterEffect a frame later. Rounds can read the flag through GetBoosterRVPlan, which returns
 * a pointer into boosterRVPlans, so that list must not be resized while such a pointer is kept.
 */
#include "game/ui/panel_booster_rv.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/vector3.h"
#include "game/common/ad_pacing.h"
#include "game/common/stage_plan.h"
#include "game/ui/widgets/simple_anim.h"

namespace marudo {

BoosterRVPlan* Panel_BoosterRV::GetBoosterRVPlan(RVTypeName type) {
  for (BoosterRVPlan& plan : boosterRVPlans) {
    if (plan.boosterTypeName == type) return &plan;
  }
  return nullptr;
}

BoosterRVPlan* Panel_BoosterRV::GetBoosterRVPlan(StageName stageName) {
  for (BoosterRVPlan& plan : boosterRVPlans) {
    if (plan.relatedStageName == stageName) return &plan;
  }
  return nullptr;
}

void Panel_BoosterRV::InitializeBoosterRVpanel(const StagePlan& stagePlan) {
  BoosterRVPlan* stagesPlan = GetBoosterRVPlan(stagePlan.stageName);
  if (stagesPlan == nullptr) {
    engine::Debug::LogError("Panel_BoosterRV: no booster plan for stage " + std::string(ToString(stagePlan.stageName)) +
                                "; add a BoosterRVPlan with that relatedStageName to boosterRVPlans",
                            this);
    SetOn(false);
    return;
  }
  SetBoosterBtn(stagesPlan->boosterTypeName);
  for (BoosterRVPlan& plan : boosterRVPlans) plan.isActivated = false;
  // Has to come last: SetBoosterBtn ends in SetBoosterRVPlan, which hides the panel.
  SetOn(true);
}

void Panel_BoosterRV::SetBoosterBtn(RVTypeName type) {
  if (BoosterRVPlan* plan = GetBoosterRVPlan(type)) SetBoosterRVPlan(*plan);
}

void Panel_BoosterRV::SetBoosterRVPlan(BoosterRVPlan& plan) {
  nowBoosterRVPlan = &plan;
  if (engine::Image* picture = representImg.get()) picture->sprite = plan.representSpr;
  SetOn(false);
}

void Panel_BoosterRV::SetOn(bool b) {
  if (SimpleAnim* anim = GetComponent<SimpleAnim>()) anim->SetAnim(b, false);
}

void Panel_BoosterRV::OnClickedRVBtn() {
  // Before a stage has selected its offer there is no plan, and the request goes out with None.
  RVTypeName type = nowBoosterRVPlan != nullptr ? nowBoosterRVPlan->boosterTypeName : RVTypeName::None;
  engine::Debug::Log("RV BTN PRESSED!" + std::string(ToString(type)), this);
  if (AdPacing* ads = AdPacing::Instance()) ads->ShowRewardedVideo(type);
}

void Panel_BoosterRV::OnPointerDown(engine::PointerEventData&) {
  if (engine::Image* picture = representImg.get()) picture->transform().SetLocalScale(engine::Vector3::one * kPressedScale);
}

void Panel_BoosterRV::OnPointerUp(engine::PointerEventData&) {
  if (engine::Image* picture = representImg.get()) picture->transform().SetLocalScale(engine::Vector3::one);
}

void Panel_BoosterRV::WhenSuccessBoosterRV(RVTypeName type) {
  BoosterRVPlan* plan = GetBoosterRVPlan(type);
  if (plan == nullptr) return;
  SetOn(false);
  // Set at once, so a round that polls the flag can see the booster before the listeners of
  // onBoosterEffect are called.
  plan->isActivated = true;
  StartCoroutine(BoosterEffectRoutine(type));
}

engine::Routine Panel_BoosterRV::BoosterEffectRoutine(RVTypeName type) {
  // One frame later, so the game has left the paused video state before the round reacts.
  co_await engine::NextFrame{};
  onBoosterEffect.Invoke(type);
}

}  // namespace marudo
