/*
 * Records the switch, then has the scene enable or disable the component only if it is alive,
 * attached and active in a scene whose lifecycle is on.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the early returns, so a change made while inactive is kept.
  enabled_ = enabled;
  if (!IsAlive() || gameObject_ == nullptr) return;
  if (!gameObject_->activeInHierarchy() || !scene().lifecycleOn()) return;
  if (enabled) {
    scene().EnableComponent(*this);
  } else {
    scene().DisableComponent(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && IsAlive() && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

}  // namespace engine
