/*
 * Separates the scenes where a round is played from all others; a new round scene must be listed
 * here, or the default answers false.
 */
#include "game/common/scene_name.h"

namespace marudo {

bool IsInGameScene(SceneName scene) {
  switch (scene) {
    case SceneName::InGame_Mugungwha:
    case SceneName::InGame_Dalgona:
    case SceneName::InGame_OddOrEven:
    case SceneName::InGame_TugOfWar:
    case SceneName::InGame_GlassBridge:
    case SceneName::InGame_SquidBattle:
    case SceneName::InGame_KillAndRun:
    case SceneName::InGame_SecretWalking:
      return true;
    default:
      return false;
  }
}

}  // namespace marudo
