/*
 * Runs through the bridge's ranks in list order to set them up, bake them or find the next one to
 * cross.
 */
#include "game/rounds/glass_bridge/foot_hold_rank_parent.h"

namespace marudo {

void FootHoldRankParent::InitializeFootHoldPointParent(const std::vector<engine::Color>& rankColors) {
  for (std::size_t i = 0; i < footHoldRanks.size(); ++i) {
    if (FootHoldRank* rank = footHoldRanks[i].get()) rank->InitializeFootHoldRank(static_cast<int>(i), rankColors);
  }
}

FootHoldRank* FootHoldRankParent::GetNextFootHoldRank() const {
  // Depends on InGameRoutine setting isCleared after each jump; empty slots are passed over.
  for (const auto& rank : footHoldRanks) {
    if (rank && !rank->isCleared) return rank.get();
  }
  return nullptr;
}

void FootHoldRankParent::Bake() {
  for (const auto& rank : footHoldRanks) {
    if (rank) rank->Bake();
  }
}

}  // namespace marudo
