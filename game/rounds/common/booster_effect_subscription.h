#pragma once
// A round's one handler on the booster offer's effect (Panel_BoosterRV::onBoosterEffect of the
// scene's UIManager). Subscribing again replaces the handler (a round re-initialised for a retry
// must not be told twice); Reset, or the end of the holder, removes it. The panel outlives the
// round's copy of the stage, so the handler must not outlive the round: hold this as a member.
#include <functional>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/common/rv_type_name.h"
#include "game/ui/panel_booster_rv.h"

namespace marudo {

class BoosterEffectSubscription {
 public:
  BoosterEffectSubscription() = default;
  BoosterEffectSubscription(const BoosterEffectSubscription&) = delete;
  BoosterEffectSubscription& operator=(const BoosterEffectSubscription&) = delete;
  ~BoosterEffectSubscription() { Reset(); }

  // Nothing is subscribed when the scene has no UIManager or no booster panel.
  void Subscribe(std::function<void(RVTypeName)> handler);
  void Reset();

 private:
  engine::Ref<Panel_BoosterRV> panel_;
  engine::Subscription subscription_{};
};

}  // namespace marudo
