#pragma once
// The game as it ships: the main scene with every stage the StageCatalog holds, in the
// designer's play order (Mugungwha, Dalgona, OddOrEven, TugOfWar, GlassBridge, SquidBattle,
// KillAndRun, SecretWalking). Until a round's content registers its stage the list is empty,
// and BuildGame throws marudo::SceneDataError with the flow's own start-up message
// ("StageManager.stageNameList is empty"), so a host fails loudly instead of showing a black
// screen.
#include <vector>

#include "content/main_scene.h"
#include "engine/core/scene.h"
#include "game/common/stage_name.h"

namespace content {

const std::vector<marudo::StageName>& PlayOrder();

// Registers the game's shaders first (RegisterGameLooks). Throws marudo::SceneDataError when
// the built scene cannot run (see above).
MainScene BuildGame(engine::Scene& scene);

}  // namespace content
