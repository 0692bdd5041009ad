/*
 * Turns scene values into names and tells the scenes with a round from the rest, each by a plain
 * switch without shared state.
 */
#include "game/flow/scene_name.h"

namespace marudo {

std::string_view ToString(SceneName value) {
  switch (value) {
    case SceneName::Initialize: return "Initialize";
    case SceneName::ConsistStage: return "ConsistStage";
    case SceneName::InGame_Mugungwha: return "InGame_Mugungwha";
    case SceneName::InGame_Dalgona: return "InGame_Dalgona";
    case SceneName::LevelClear: return "LevelClear";
    case SceneName::Fail: return "Fail";
    case SceneName::InGame_OddOrEven: return "InGame_OddOrEven";
    case SceneName::InGame_TugOfWar: return "InGame_TugOfWar";
    case SceneName::LevelClearAfter: return "LevelClearAfter";
    case SceneName::LevelFailAfter: return "LevelFailAfter";
    case SceneName::InGame_GlassBridge: return "InGame_GlassBridge";
    case SceneName::InGame_SquidBattle: return "InGame_SquidBattle";
    case SceneName::TapToStart: return "TapToStart";
    case SceneName::InGame_KillAndRun: return "InGame_KillAndRun";
    case SceneName::InGame_SecretWalking: return "InGame_SecretWalking";
  }
  // Reached only by a number that is no enumerator, such as a bad cast from data. With no default
  // above, compilers can warn about a scene left without a name.
  return "Unknown";
}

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
    // A new round scene has to be added above by hand, since the default silently answers false
    // for it, as it does for TapToStart or LevelClear.
    default:
      return false;
  }
}

}  // namespace marudo
