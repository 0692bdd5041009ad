/*
 * Moves the scene flow to a step's camera, changing nothing without a flow or in another scene.
 */
#include "game/common/round_step.h"

#include "game/common/scene_flow.h"

namespace marudo {

bool SetInGameCameraIndex(SceneName inGameScene, int cameraIndex) {
  SceneFlow* flow = SceneFlow::Instance();
  if (flow == nullptr || !flow->SceneEquals(inGameScene)) return false;
  flow->SetNowCameraIndex(cameraIndex);
  return true;
}

}  // namespace marudo
