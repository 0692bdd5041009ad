#pragma once
// One rank of the bridge: its footholds side by side (index 0 left, 1 right), one of them
// drawn strong at stage assembly from the game's seeded generator, the others weak.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "game/rounds/glass_bridge/foot_hold.h"
#include "game/rounds/glass_bridge/foot_hold_direction.h"
#include "game/rounds/glass_bridge/foot_hold_rank_type_name.h"

namespace marudo {

class FootHoldRank : public engine::MonoBehaviour {
 public:
  // Local x of the two baked footholds, either side of the rank's centre.
  static constexpr float kFootHoldOffsetX = 1.982868f;
  // The dark colour is the rank colour with every channel (alpha too) times this.
  static constexpr float kDarkShare = 0.5f;

  bool isCleared = false;
  int rankNumber = 0;
  std::vector<engine::Ref<FootHold>> footHolds;
  int strongFootHoldIndex = 0;
  FootHoldDirection strongFootHoldDirection = FootHoldDirection::Left;
  bool isTargetFootHold = false;

  // The first foothold of that kind, or null.
  FootHold* GetFootHold(FootHoldRankTypeName footHoldRankTypeName) const;
  FootHold* StrongFootHold() const { return GetFootHold(FootHoldRankTypeName::Strong); }
  FootHold* WeakFootHold() const { return GetFootHold(FootHoldRankTypeName::Weak); }

  // Number n of the bridge, coloured from `rankColors` (n modulo their count; an empty list
  // leaves the panes' colours as they are). Draws the strong side.
  void InitializeFootHoldRank(int n, const std::vector<engine::Color>& rankColors);
  // The hint flag on the strong pane.
  void SeeTheGlass(bool b);
  // Replaces the children by two footholds from StageManager.footHoldTemplate, left then right.
  void Bake();
};

}  // namespace marudo
