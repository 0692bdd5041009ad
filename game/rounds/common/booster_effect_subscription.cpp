/*
 * Keeps at most one handler on the booster panel's event. Panel and subscription are stored
 * together, so removal goes to the panel that issued the subscription.
 */
#include "game/rounds/common/booster_effect_subscription.h"

#include <utility>

#include "game/ui/ui_manager.h"

namespace marudo {

void BoosterEffectSubscription::Subscribe(std::function<void(RVTypeName)> handler) {
  // Runs before the early return, so the old handler goes even when no panel is found.
  Reset();
  UIManager* ui = UIManager::Instance();
  if (ui == nullptr || !ui->panel_boosterRV) return;
  panel_ = ui->panel_boosterRV;
  subscription_ = panel_->onBoosterEffect.Add(std::move(handler));
}

void BoosterEffectSubscription::Reset() {
  if (panel_ && subscription_) panel_->onBoosterEffect.Remove(subscription_);
  subscription_ = {};
  panel_.reset();
}

}  // namespace marudo
