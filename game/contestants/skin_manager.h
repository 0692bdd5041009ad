#pragma once
// The scene's catalogue of wearable skins, one plan per slot.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "game/common/scene_singleton.h"
#include "game/contestants/skin_plan.h"

namespace marudo {

class SkinManager : public engine::MonoBehaviour, public SceneSingleton<SkinManager> {
 public:
  std::vector<SkinPlan> skinPlans;

  // The first plan of that slot; null when the catalogue has none.
  const SkinPlan* GetSkinPlan(SkinTypeName slot) const;
};

}  // namespace marudo
