/*
 * Stores a camera index in the running scene's plan, but changes nothing and returns false when no
 * game manager exists or another scene is current.
 */
#include "game/rounds/round_step.h"

#include "game/flow/game_manager.h"

namespace marudo {

bool SetInGameCameraIndex(SceneName inGameScene, int cameraIndex) {
  GameManager* game = GameManager::Instance();
  if (game == nullptr || !game->SceneEquals(inGameScene)) return false;
  game->nowScenePlan->nowCameraIndex = cameraIndex;
  return true;
}

}  // namespace marudo
