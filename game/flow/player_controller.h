#pragma once
// Holds the stage manager for code that reaches the player through it. Touch input belongs
// to the rounds, so there is nothing to control here.
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "game/common/scene_singleton.h"
#include "game/flow/stage_manager.h"

namespace marudo {

class PlayerController : public engine::MonoBehaviour, public SceneSingleton<PlayerController> {
 public:
  engine::Ref<StageManager> stageManager;

  void ConsistPlayer() {}

 protected:
  void Awake() override;
};

}  // namespace marudo
