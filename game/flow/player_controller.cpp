/*
 * Takes hold of the stage manager singleton once, when the component awakes.
 */
#include "game/flow/player_controller.h"

namespace marudo {

void PlayerController::Awake() { stageManager = StageManager::Instance(); }

}  // namespace marudo
