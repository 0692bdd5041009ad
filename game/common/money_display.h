#pragma once
// Where the player's money is shown, as the player data sees it: DataManager writes the money
// and hands the new amount here. UIManager (game/ui) plays this role with its always-visible
// money text. Found like every scene manager (the same object UIManager::Instance() finds,
// the same message when there is none).
#include "engine/core/mono_behaviour.h"
#include "game/common/scene_singleton.h"

namespace marudo {

class MoneyDisplay : public engine::MonoBehaviour, public SceneSingleton<MoneyDisplay> {
 public:
  virtual void ShowMoney(int money) = 0;
};

}  // namespace marudo
