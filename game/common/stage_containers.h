#pragma once
// The stage list as the code below the scene flow sees it: the container the next Initialize
// scene empties, so that what the contestants spawn there (spreading blood) goes with the
// stage. StageManager (game/flow) plays this role. Found like every scene manager (the same
// object StageManager::Instance() finds, the same message when there is none).
#include "engine/core/mono_behaviour.h"
#include "engine/core/transform.h"
#include "game/common/scene_singleton.h"

namespace marudo {

class StageContainers : public engine::MonoBehaviour, public SceneSingleton<StageContainers> {
 public:
  // Null when the scene data gives none (effects then go to the root).
  virtual engine::Transform* NotImportantEnv() const = 0;
};

}  // namespace marudo
