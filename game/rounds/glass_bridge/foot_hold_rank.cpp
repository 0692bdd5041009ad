/*
 * Sets up one rank of the bridge and picks which of its panes holds. Bake builds the two panes in
 * advance, InitializeFootHoldRank draws the strong one and colours them, and after that
 * GetFootHold finds panes by the kind stored on each, which is how SeeTheGlass reaches the strong
 * one.
 */
#include "game/rounds/glass_bridge/foot_hold_rank.h"

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/common/static_method.h"
#include "game/flow/stage_manager.h"

namespace marudo {

FootHold* FootHoldRank::GetFootHold(FootHoldRankTypeName footHoldRankTypeName) const {
  for (const auto& footHold : footHolds) {
    if (footHold && footHold->footHoldRankTypeName == footHoldRankTypeName) return footHold.get();
  }
  return nullptr;
}

void FootHoldRank::InitializeFootHoldRank(int n, const std::vector<engine::Color>& rankColors) {
  rankNumber = n;
  isCleared = false;
  // Guards the modulo below against division by zero. With three colours, rank 4 takes index 4 % 3
  // = 1.
  const bool coloured = !rankColors.empty();
  const engine::Color color = coloured ? rankColors[static_cast<std::size_t>(n) % rankColors.size()] : engine::Color::white;
  const engine::Color dark(color.r * kDarkShare, color.g * kDarkShare, color.b * kDarkShare, color.a * kDarkShare);

  const int count = static_cast<int>(footHolds.size());
  // The upper end is excluded, so two panes give 0 or 1. An empty rank skips the draw.
  strongFootHoldIndex = count > 0 ? engine::Random::Range(0, count) : 0;
  strongFootHoldDirection = strongFootHoldIndex == 0 ? FootHoldDirection::Left : FootHoldDirection::Right;
  for (int i = 0; i < count; ++i) {
    FootHold* footHold = footHolds[static_cast<std::size_t>(i)].get();
    if (footHold == nullptr) continue;
    footHold->footHoldRankTypeName = i == strongFootHoldIndex ? FootHoldRankTypeName::Strong : FootHoldRankTypeName::Weak;
    if (coloured) footHold->InitializeFootHold(color, dark);
  }
}

void FootHoldRank::SeeTheGlass(bool b) {
  FootHold* strong = StrongFootHold();
  if (strong == nullptr) return;
  // The flag lives on the pane's material, where GlassBridgeStrategy reads it to find the glowing
  // pane.
  if (const auto material = strong->Material()) material->SetInt(FootHold::kSeeTheGlassProperty, b ? 1 : 0);
}

void FootHoldRank::Bake() {
  StageManager* stages = StageManager::Instance();
  // Checked before the old children are destroyed, so a missing template leaves the rank as it
  // was.
  if (stages == nullptr || !stages->footHoldTemplate) {
    engine::Debug::LogError("FootHoldRank: no StageManager.footHoldTemplate to bake the rank from; set it in the scene", this);
    return;
  }
  StaticMethod::DestroyImmediateAllChildren(&transform());
  footHolds.clear();
  // The order fixes the indices: the pane at positive x goes in first and becomes index 0, the
  // left one.
  for (const auto& [suffix, x] : {std::pair{"_Left", kFootHoldOffsetX}, std::pair{"_Right", -kFootHoldOffsetX}}) {
    engine::GameObject& object = stages->footHoldTemplate.Instantiate(scene(), &transform());
    object.SetName(std::string("FootHold") + suffix);
    object.transform().SetLocalPosition({x, 0.0f, 0.0f});
    FootHold* footHold = object.GetComponent<FootHold>();
    if (footHold == nullptr) {
      engine::Debug::LogError("FootHoldRank: the foothold template has no FootHold on its root", this);
      continue;
    }
    footHold->Bake();
    footHolds.emplace_back(footHold);
  }
}

}  // namespace marudo
