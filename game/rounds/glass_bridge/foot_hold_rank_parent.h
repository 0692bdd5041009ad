#pragma once
// The bridge: its ranks in crossing order.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "game/rounds/glass_bridge/foot_hold_rank.h"

namespace marudo {

class FootHoldRankParent : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<FootHoldRank>> footHoldRanks;

  // Rank i gets rank number i and its colour from `rankColors`.
  void InitializeFootHoldPointParent(const std::vector<engine::Color>& rankColors);
  // The first rank not cleared, or null when all are.
  FootHoldRank* GetNextFootHoldRank() const;
  void Bake();
};

}  // namespace marudo
