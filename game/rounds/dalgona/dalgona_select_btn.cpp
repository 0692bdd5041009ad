/*
 * Passes the chosen shape from a button to the live round. InitializeDalgonaSelectBtn stores the
 * plan and its picture; a click then looks the round up through StageManager and hands it that
 * plan. A click before a plan is set, or with no round found, does nothing.
 */
#include "game/rounds/dalgona/dalgona_select_btn.h"

#include "game/flow/stage_manager.h"
#include "game/rounds/dalgona/dalgona_round.h"
#include "game/ui/widgets/simple_anim.h"

namespace marudo {

void DalgonaSelectBtn::Start() {
  if (btn) clickSubscription_ = btn->onClick.Add([this] { OnClickedBtn(); });
}

void DalgonaSelectBtn::OnDestroy() {
  // The callback captures this, so it has to be taken off before the button is gone.
  if (btn && clickSubscription_) btn->onClick.Remove(clickSubscription_);
  clickSubscription_ = {};
  engine::MonoBehaviour::OnDestroy();
}

void DalgonaSelectBtn::InitializeDalgonaSelectBtn(const DalgonaPlan& plan) {
  if (presentImg) presentImg->sprite = plan.shapeSprite;
  nowDalgonaPlan = plan;
  if (auto* anim = GetComponentInChildren<SimpleAnim>(true)) {
    anim->SetEndStatus();
    anim->SetAnim(true, false);
  }
}

void DalgonaSelectBtn::OnClickedBtn() {
  if (!nowDalgonaPlan) return;
  StageManager* stages = StageManager::Instance();
  DalgonaRound* round = stages != nullptr ? stages->GetRound<DalgonaRound>(StageName::Dalgona) : nullptr;
  if (round == nullptr) return;
  // A copy: choosing may destroy this button along with the others.
  const DalgonaPlan plan = *nowDalgonaPlan;
  round->WhenSelectedDalgonaBtn(plan);
}

}  // namespace marudo
