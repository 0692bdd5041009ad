#pragma once
// The rewarded booster offer button shown before and during a round. Its show/hide animation
// is the SimpleAnim on the same object; a bought offer hides the panel, so it cannot be bought
// twice in one stage.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "game/common/rv_type_name.h"
#include "game/common/stage_name.h"
#include "game/ui/booster_rv_plan.h"

namespace marudo {

struct StagePlan;

class Panel_BoosterRV : public engine::MonoBehaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  // Scale of the offer picture while the pointer holds the button.
  static constexpr float kPressedScale = 1.08f;

  engine::Ref<engine::Image> representImg;
  engine::Ref<engine::Image> background;
  // Designer data: one plan per stage; fixed before the scene starts.
  std::vector<BoosterRVPlan> boosterRVPlans;
  // Points into boosterRVPlans (never owns); null until a stage is assembled.
  BoosterRVPlan* nowBoosterRVPlan = nullptr;

  // Raised one frame after a successful booster video with the bought offer; the round of the
  // stage applies the visible effect (speed look, see-through hand, revealed panes, chase
  // markers). Offers whose round only reads isActivated need no listener.
  engine::Event<RVTypeName> onBoosterEffect;

  // At stage assembly: selects the stage's offer, clears every activation, shows the button.
  // A stage without a plan is a data fault (logged; the button stays hidden).
  void InitializeBoosterRVpanel(const StagePlan& stagePlan);
  // First plan of that offer (respectively stage), or null.
  BoosterRVPlan* GetBoosterRVPlan(RVTypeName type);
  BoosterRVPlan* GetBoosterRVPlan(StageName stageName);
  void SetBoosterBtn(RVTypeName type);
  void SetBoosterRVPlan(BoosterRVPlan& plan);
  void SetOn(bool b);
  void OnClickedRVBtn();
  // Called by the ad manager on a successful booster video; an offer without a plan is ignored.
  void WhenSuccessBoosterRV(RVTypeName type);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  engine::Routine BoosterEffectRoutine(RVTypeName type);
};

}  // namespace marudo
