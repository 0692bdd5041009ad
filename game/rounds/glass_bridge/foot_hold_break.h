#pragma once
// A shattered pane: its fragments, each a small piece of glass mesh under this object, set
// loose into physics. Each break happens once per broken object.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace marudo {

class FootHold;

class FootHoldBreak : public engine::MonoBehaviour {
 public:
  // Impulse sizes (in mass × m/s), drawn per fragment.
  static constexpr float kMinPush = 3.0f;
  static constexpr float kMaxPush = 5.0f;
  static constexpr float kNormalLift = 3.0f;
  static constexpr float kNormalMaxSpin = 5.0f;
  static constexpr float kMinExplosiveLift = 3.0f;
  static constexpr float kMaxExplosiveLift = 8.0f;
  // Shares of the fragments kept in play; the rest vanish.
  static constexpr float kNormalKeptShare = 0.5f;
  static constexpr float kExplosiveKeptShare = 0.35f;

  std::vector<engine::Ref<engine::GameObject>> fragments;
  bool isShattered = false;

  // Every fragment takes the pane's material, goes to the debris layer that lands on the
  // ground and gets a box collider fitted to its mesh.
  void InitializeFootHoldBreak(FootHold& footHold);
  void Shattered();
  void ShatteredExpolsive();
  // Lists every descendant (not this object) as a fragment.
  void Bake();

 private:
  engine::Vector3 OffsetFromCentre(const engine::GameObject& fragment) const;
};

}  // namespace marudo
